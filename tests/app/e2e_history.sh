#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Kestrum Calculator developers
# SPDX-License-Identifier: GPL-3.0-or-later

# End-to-end: the history is saved with "保存", comes back at the next start even from another
# working directory, and Enter on one of its lines evaluates that line.
source "$(dirname "$0")/xsession.sh"

RECORDS=$PROGRAM_DIR/计算记录.txt
records_bytes() { od -An -tx1 <"$RECORDS" 2>/dev/null; }
start_display
start_program

focus_expression_box
for expression in "1+2" "6*7" "2/4"; do
    type_text "$expression"
    xdotool key Return
done
click main 保存
check_soon "records file bytes" "$(printf '1+2=3\r\n6*7=42\r\n2/4=0.5\r\n' | od -An -tx1)" \
    records_bytes
close_program || fail "exit code $?"

# The next start, from another working directory, shows the same history.
mkdir -p "$WORK/elsewhere"
start_program "$WORK/elsewhere"
check "history after a restart" "$(printf '1+2=3\n6*7=42\n2/4=0.5')" "$(read_history_box)"

# A new expression on the last line, with the caret moved to the line's start: Enter
# evaluates the whole line and the line break lands at the end of the text.
xdotool key --clearmodifiers ctrl+End
type_text "5*5"
xdotool key --clearmodifiers Home Return
check "result of the history line in the expression box" "25" "$(read_expression_box)"
check "history after Enter on a line" "$(printf '1+2=3\n6*7=42\n2/4=0.5\n5*5=25\n.')" \
    "$(read_history_box; echo .)"
close_program || fail "exit code $?"
[ -z "$(ls "$WORK/elsewhere")" ] || fail "files written into the working directory"
echo "ok: nothing written into the working directory"
