#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Kestrum Calculator developers
# SPDX-License-Identifier: GPL-3.0-or-later

# End-to-end: the keypad opens docked, follows the main window, snaps within 15 pixels, types
# into the expression box, and reopens at the next start when it was left open.
source "$(dirname "$0")/xsession.sh"

start_display
start_program

click main 键盘
KEYPAD=$(wait_window "$KEYPAD_CAPTION")
check "keypad docked at the main window's right edge" "362 50 172 330" \
    "$(wait_geometry "$KEYPAD" "362 50 172 330")"

# Moving the main window drags the docked keypad along.
before=$(outer_geometry "$MAIN_WINDOW")
xdotool windowmove --sync "$MAIN_WINDOW" 200 150
read -r ml mt mw _ <<<"$(wait_moved "$MAIN_WINDOW" "$before")"
check "keypad follows the main window" "$((ml + mw)) $mt 172 330" \
    "$(wait_geometry "$KEYPAD" "$((ml + mw)) $mt 172 330")"

# Dropped 16 pixels off, the keypad stays; 15 pixels off, it snaps back.
move_frame_to "$KEYPAD" $((ml + mw + 16)) "$mt"
check "keypad dropped 16 pixels off stays" "$((ml + mw + 16)) $mt 172 330" \
    "$(wait_geometry "$KEYPAD" "$((ml + mw + 16)) $mt 172 330")"
move_frame_to "$KEYPAD" $((ml + mw + 15)) $((mt + 40))
check "keypad dropped 15 pixels off snaps back" "$((ml + mw)) $mt 172 330" \
    "$(wait_geometry "$KEYPAD" "$((ml + mw)) $mt 172 330")"

# A real drag of the main window with the mouse: the keypad follows on release. How far the
# window goes is the window manager's business (drag threshold, snapping).
before=$(outer_geometry "$MAIN_WINDOW")
if drag_window "$MAIN_WINDOW" -50 30; then
    read -r ml mt mw _ <<<"$(wait_moved "$MAIN_WINDOW" "$before")"
    [ "$ml $mt" != "$(cut -d' ' -f1,2 <<<"$before")" ] || fail "the drag did not move the main window"
    check "keypad follows a drag" "$((ml + mw)) $mt 172 330" \
        "$(wait_geometry "$KEYPAD" "$((ml + mw)) $mt 172 330")"
else
    skip "a drag with the mouse (no synthetic pointer input for the title bar here)"
fi

# 7 × 6 = on the keypad.
for key in 7 × 6 =; do
    click keypad "$key"
done
check "7 × 6 = from the keypad" "42" "$(read_expression_box)"

# "←" deletes in the expression box and gives it the focus: real typing goes there.
click keypad ←
wait_active "$MAIN_WINDOW" || fail "← left the main window inactive"
type_text "5"
check "typing after ←" "45" "$(read_expression_box)"

# The function keys compute from the keypad box's number, exactly and in degrees, at the first
# start's 1 place: tan has no value at any odd multiple of 90.
click keypad 键盘框
type_text "270"
click keypad tan
check "tan 270 on the keypad" "错误！除数为0" "$(copy_from keypad 键盘框)"
click keypad C
click keypad 键盘框
type_text "89.9999"
click keypad tan
check "tan 89.9999 on the keypad" "572957.8" "$(copy_from keypad 键盘框)"

# Leave the keypad open with 退出自动保存设置 ticked: it reopens docked at the next start.
click main 设置
click main 退出自动保存设置
close_program || fail "exit code $?"
start_program
KEYPAD=$(wait_window "$KEYPAD_CAPTION")
check "keypad reopened docked at the next start" "362 50 172 330" \
    "$(wait_geometry "$KEYPAD" "362 50 172 330")"
close_program || fail "exit code $?"
