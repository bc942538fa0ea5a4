#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Kestrum Calculator developers
# SPDX-License-Identifier: GPL-3.0-or-later

# End-to-end: the real program on a real display, as a user meets it at first start.
source "$(dirname "$0")/xsession.sh"

start_display
start_program
check "outer geometry" "50 50 312 330" "$(wait_geometry "$MAIN_WINDOW" "50 50 312 330")"

focus_expression_box
type_text "10/3"
xdotool key Return
check "result of 10/3 with the first decimal-places item" "3.3" "$(read_expression_box)"

# Full-width text arrives whole, as an input method commits it; xdotool cannot type it.
xdotool key Delete
printf '%s' '２^10＋（１．５）×２' | xclip -selection clipboard -i >/dev/null 2>&1
xdotool key --clearmodifiers ctrl+v Return
sleep 0.2
check "result of a pasted full-width expression" "1027" "$(read_expression_box)"
xdotool key Delete
type_text "2^3^2/8-2^2"
xdotool key Return
sleep 0.2
check "result of typed powers" "60" "$(read_expression_box)"

close_program || fail "exit code $?"
echo "ok: exit code 0"
