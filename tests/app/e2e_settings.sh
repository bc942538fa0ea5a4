#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Kestrum Calculator developers
# SPDX-License-Identifier: GPL-3.0-or-later

# End-to-end: settings are written only when asked, and every choice comes back at the next
# start, the window's position included.
source "$(dirname "$0")/xsession.sh"

SETTINGS=$PROGRAM_DIR/配置.ini
start_display

# First start in an empty program directory; both exit boxes unticked: no file is written.
start_program
close_program || fail "exit code $?"
check "files after a first start and close" "kestrum-calc" "$(ls "$PROGRAM_DIR")"

start_program
click main 设置 # the decimal-places list gets the focus
xdotool key Down Down # "3"
click main 保存窗口位置
click main 退出自动保存设置
before=$(outer_geometry "$MAIN_WINDOW")
xdotool windowmove --sync "$MAIN_WINDOW" 400 300
moved=$(wait_moved "$MAIN_WINDOW" "$before")
[ "$moved" != "$before" ] || fail "the window did not move"
close_program || fail "exit code $?"
[ -f "$SETTINGS" ] || fail "no settings file after closing with 退出自动保存设置 ticked"
grep -aq "$(printf '\xcd\xcb\xb3\xf6\xd7\xd4\xb6\xaf\xb1\xa3\xb4\xe6\xc9\xe8\xd6\xc3=\xd5\xe6')" "$SETTINGS" \
    || fail "退出自动保存设置=真 missing from the settings file"
echo "ok: settings file written in GBK"

start_program
check "window position after a restart" "$moved" "$(wait_geometry "$MAIN_WINDOW" "$moved")"
focus_expression_box
type_text "10/3"
xdotool key Return
check "decimal places after a restart" "3.333" "$(read_expression_box)"
close_program || fail "exit code $?"
