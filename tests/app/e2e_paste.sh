#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Kestrum Calculator developers
# SPDX-License-Identifier: GPL-3.0-or-later

# End-to-end: with nothing on the clipboard and no selection owner (nothing copied since the
# display started), every way of pasting into every text box does nothing; the program stays
# up, the boxes keep their text, and its files and the user's own files beside them stay as
# they were. A real paste afterwards still works.
source "$(dirname "$0")/xsession.sh"

SETTINGS=$PROGRAM_DIR/配置.ini
RECORDS=$PROGRAM_DIR/计算记录.txt
printf '[\xb1\xa3\xc1\xf4\xce\xbb\xca\xfd]\r\n\xb1\xa3\xc1\xf4\xce\xbb\xca\xfd=1\r\n' >"$SETTINGS"
printf '1+2=3\r\n' >"$RECORDS"
printf 'my own backup\n' >"$SETTINGS.backup"
printf 'my own records\n' >"$RECORDS.202401"
snapshot() { (cd "$PROGRAM_DIR" && ls -A && cat 配置.ini* 计算记录.txt* | od -An -tx1); }
before=$(snapshot)

start_display
start_program
xclip -o -selection clipboard >/dev/null 2>&1 && fail "the clipboard has an owner"
xclip -o -selection primary >/dev/null 2>&1 && fail "the primary selection has an owner"

alive() { kill -0 "$CALC_PID" 2>/dev/null || fail "the program died: $1"; }

# A paste of nothing into a box that cannot be read back (the read-only help box, the font
# dialog) shows nothing to wait for: give the program a moment to handle the keys (it crashed at
# once when it failed), then look whether it still runs.
handled() {
    sleep 0.15
    alive "$1"
}

no_owner() {
    ! xclip -o -selection clipboard >/dev/null 2>&1 && ! xclip -o -selection primary >/dev/null 2>&1
}

# nothing_selected: no text selected in the box with the focus, and neither the clipboard nor the
# primary selection has an owner. A paste over a selection would delete it, and a selection (a
# double click too) makes the program the owner of the primary selection.
nothing_selected() {
    xdotool key --clearmodifiers ctrl+End
    xsel --clipboard --clear
    xsel --primary --clear
    wait_until no_owner || fail "the selections keep an owner"
}

# unchanged <what> <main|keypad> <box> <text>: after a paste of nothing the program runs and the
# box still holds its text. Reading the box selects and copies its text: the test then clears
# both selections again, so that the next paste meets nothing either.
unchanged() {
    alive "$1"
    check "$3 after $1" "$4" "$(copy_from "$2" "$3")"
    nothing_selected
}

# paste_every_way <main|keypad> <box> [text]: click into the box, then Ctrl+V, Shift+Insert,
# Ctrl+Shift+Insert, a middle click and the context menu's "Paste". With a text, the box must
# still hold it after each; without, the box cannot be read and the program must still run.
paste_every_way() {
    local side=$1 box=$2 text=${3-}
    after() { # after <what>
        if [ -n "$text" ]; then unchanged "$1" "$side" "$box" "$text"; else handled "$1"; fi
    }
    click "$side" "$box"
    nothing_selected
    for keys in ctrl+v shift+Insert ctrl+shift+Insert; do
        xdotool key --clearmodifiers "$keys"
        after "$keys in $box"
    done
    local window=$MAIN_WINDOW at=${MAIN_AT[$box]:-}
    [ "$side" = main ] || { window=$KEYPAD; at=${KEYPAD_AT[$box]}; }
    # shellcheck disable=SC2086
    xdotool mousemove --window "$window" $at click 2
    after "a middle click in $box"
    local shown
    shown=$(shown_windows)
    # shellcheck disable=SC2086
    xdotool mousemove --window "$window" $at click 3
    wait_until more_windows_than "$shown" || fail "no context menu in $box"
    xdotool key p
    xdotool key Escape
    after "the context menu's paste in $box"
    echo "ok: pasting nothing into $box"
}
# The program's shown windows; a context menu is one more.
shown_windows() { { xdotool search --onlyvisible --pid "$CALC_PID" 2>/dev/null || true; } | wc -l; }
more_windows_than() { [ "$(shown_windows)" -gt "$1" ]; }
gone() { [ -z "$(window_id "$1")" ]; }

focus_expression_box
type_text "12"
paste_every_way main 算式框 "12"
paste_every_way main 记录框 "1+2=3"
click main 缓存框
type_text "5"
paste_every_way main 缓存框 "5"
click main 帮助
paste_every_way main 帮助框
click main 键盘
KEYPAD=$(wait_window "$KEYPAD_CAPTION")
click keypad 键盘框
type_text "34"
paste_every_way keypad 键盘框 "34"
click main 键盘 # closes it
wait_until gone "$KEYPAD_CAPTION" || fail "the keypad stays open"
click main 设置
click main 记录窗口字体设置
DIALOG=$(wait_window '字体')
xdotool key --clearmodifiers ctrl+v shift+Insert
handled "a paste into the font dialog's face box"
close_window "$DIALOG"
wait_until gone '字体' || fail "the font dialog stays open"
echo "ok: pasting nothing into the font dialog's face box"

check "expression box after pasting nothing" "12" "$(read_expression_box)"
check "history box after pasting nothing" "1+2=3" "$(read_history_box)"
check "files after pasting nothing" "$before" "$(snapshot)"

# Text on the clipboard is pasted as before.
own_clipboard '7*6'
focus_expression_box
xdotool key --clearmodifiers ctrl+a ctrl+v Return
check "a pasted expression evaluated" "42" "$(read_expression_box)"
own_clipboard '2*4'
activate "$MAIN_WINDOW"
click main 记录框
xdotool key --clearmodifiers ctrl+End ctrl+v
click main 保存
records_bytes() { od -An -tx1 <"$RECORDS"; }
check_soon "records after a paste into the history box" \
    "$(printf '1+2=3\r\n7*6=42\r\n2*4' | od -An -tx1)" records_bytes

# A paste of 100,000 characters, three times the longest line a box takes, is refused whole:
# the boxes keep their text. It used to be taken, and a line of megabytes kept the program
# busy laying it out again at every blink of the caret.
BIG=$WORK/big.txt
printf '0' >"$BIG"
{ yes '+1' || true; } | head -n 50000 | tr -d '\n' >>"$BIG" # yes ends on SIGPIPE
own_clipboard_file "$BIG"
focus_expression_box
xdotool key --clearmodifiers ctrl+v
activate "$MAIN_WINDOW"
click main 记录框
xdotool key --clearmodifiers ctrl+End ctrl+v
type_text "#" # the program has handled both pastes once this reaches the records file
click main 保存
check_soon "records after a long paste" "$(printf '1+2=3\r\n7*6=42\r\n2*4#' | od -An -tx1)" \
    records_bytes
check "history box after a long paste" "$(printf '1+2=3\n7*6=42\n2*4#')" "$(read_history_box)"
check "expression box after a long paste" "42" "$(read_expression_box)"
close_program || fail "exit code $?"
