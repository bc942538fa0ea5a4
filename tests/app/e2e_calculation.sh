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

# Full-width text arrives whole, as an input method commits it; xdotool cannot type it. The
# paste waits until xclip owns the clipboard.
xdotool key Delete
own_clipboard '２^10＋（１．５）×２'
focus_expression_box
xdotool key --clearmodifiers ctrl+v Return
check_soon "result of a pasted full-width expression" "1027" read_expression_box
xdotool key Delete
type_text "2^3^2/8-2^2"
xdotool key Return
check_soon "result of typed powers" "60" read_expression_box

# Nine places, chosen on the settings page as a user does: every digit right where a double
# holds only 16 of them.
click main 设置 # the decimal-places list gets the focus
xdotool key End  # "9"
focus_expression_box
for row in "100000000/7=14285714.285714286" "12345678.123456789+1=12345679.123456789" \
           "2^100=1267650600228229401496703205376"; do
    xdotool key Delete
    type_text "${row%%=*}"
    xdotool key Return
    check "result of ${row%%=*} with nine places" "${row#*=}" "$(read_expression_box)"
done
# The same on a new line at the end of the history box.
click main 记录框
xdotool key --clearmodifiers ctrl+End
type_text "100000000/7"
xdotool key Return
check "result of a history line with nine places" "14285714.285714286" "$(read_expression_box)"
check "the history line" "100000000/7=14285714.285714286" "$(read_history_box | tail -n 1)"

# A percentage typed into the expression box, and π pasted as an input method writes it onto a
# new history line.
focus_expression_box
xdotool key Delete
type_text "100+20%"
xdotool key Return
check "result of 100+20%" "120" "$(read_expression_box)"
own_clipboard "２π"
click main 记录框
xdotool key --clearmodifiers ctrl+End ctrl+v Return
check "result of a pasted ２π on a history line" "6.283185307" "$(read_expression_box)"
check "the pasted history line" "２π=6.283185307" "$(read_history_box | tail -n 1)"

close_program || fail "exit code $?"
echo "ok: exit code 0"
