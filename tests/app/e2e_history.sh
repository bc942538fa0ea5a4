#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Kestrum Calculator developers
# SPDX-License-Identifier: GPL-3.0-or-later

# End-to-end: the history is saved with "保存", comes back at the next start even from another
# working directory, and Enter on one of its lines evaluates that line. Lines closed without a
# save come back at the next start, and Ctrl+Z there, or right after 清空, gives lines back. A
# month of accounts pasted line by line keeps every line as typed, and a changed amount flows
# into the lines below in one Ctrl+Z step. With E2E_SHOT_DIR set, screenshots go there.
source "$(dirname "$0")/xsession.sh"

RECORDS=$PROGRAM_DIR/计算记录.txt
records_bytes() { od -An -tx1 <"$RECORDS" 2>/dev/null; }
shot() { [ -z "${E2E_SHOT_DIR:-}" ] || import -window root "$E2E_SHOT_DIR/$1.png"; }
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

# Closed without 保存 and with nothing saved on exit: the next start shows the same lines, the
# records file as it was; Ctrl+Z gives back the file's lines, and after 清空 Ctrl+Z, pressed
# where the focus went, the lines again.
saved=$(printf '1+2=3\n6*7=42\n2/4=0.5')
start_program
check "unsaved lines after a restart" "$(printf '%s\n5*5=25' "$saved")" "$(read_history_box)"
shot history-recovered
xdotool key --clearmodifiers ctrl+z
check "Ctrl+Z after the restart" "$saved" "$(read_history_box)"
check "records file untouched" "$(printf '1+2=3\r\n6*7=42\r\n2/4=0.5\r\n' | od -An -tx1)" \
    "$(records_bytes)"
click main 清空
xdotool key --clearmodifiers ctrl+z
check "Ctrl+Z right after 清空" "$saved" "$(read_history_box)"

# A month of accounts, each line pasted and entered: the heading and the note stay text, the
# refused line keeps its text and the next line its own, the typed value counts in the total.
click main 清空
month_typed=(一月份账目 房租：3000 水电：215.5 备注：交水电费 1,23+5 税：=10 小计
    全年房租：房租*12 ans/12)
for line in "${month_typed[@]}"; do paste_line "$line"; done
month=(一月份账目 房租：3000=3000 水电：215.5=215.5 备注：交水电费 1,23+5 税：=10 小计=3225.5
    全年房租：房租*12=36000 ans/12=3000)
check "the month in the history box" "$(printf '%s\n' "${month[@]}")" "$(read_history_box; echo)"
click main 保存
check_soon "records file bytes after 保存" \
    "$(printf '%s\r\n' "${month[@]}" | iconv -f UTF-8 -t GB18030 | od -An -tx1)" records_bytes

# 房租 changed on its line and entered: the total, the name and ans below follow; one Ctrl+Z
# takes the whole step back.
own_clipboard "房租：3200=3000"
click main 记录框
xdotool key --clearmodifiers ctrl+Home Down Home shift+End ctrl+v Return
followed=(一月份账目 房租：3200=3200 水电：215.5=215.5 备注：交水电费 1,23+5 税：=10 小计=3425.5
    全年房租：房租*12=38400 ans/12=3200)
check "the month after 房租 changed" "$(printf '%s\n' "${followed[@]}")" "$(read_history_box; echo)"
shot history-followed
xdotool key --clearmodifiers ctrl+z
check "one Ctrl+Z after the change" \
    "$(printf '%s\n' "${month[@]}" | sed 's/^房租：3000=3000$/房租：3200=3000/')" \
    "$(read_history_box; echo)"
close_program || fail "exit code $?"
