#!/usr/bin/env bash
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

# paste_every_way <window> <x> <y> <box>: click into the box, then Ctrl+V, Shift+Insert,
# Ctrl+Shift+Insert, a middle click and the context menu's "Paste". Nothing is selected on the
# way: a selection would make the program the owner of the primary selection.
paste_every_way() {
    click_in "$1" "$2" "$3"
    for keys in ctrl+v shift+Insert ctrl+shift+Insert; do
        xdotool key --clearmodifiers "$keys"
        sleep 0.15
        alive "$keys in the $4"
    done
    xdotool mousemove --window "$1" "$2" "$3" click 2
    sleep 0.15
    alive "a middle click in the $4"
    xdotool mousemove --window "$1" "$2" "$3" click 3
    sleep 0.3
    xdotool key p
    sleep 0.15
    xdotool key Escape
    sleep 0.15
    alive "the context menu's paste in the $4"
    echo "ok: pasting nothing into the $4"
}

focus_expression_box
type_text "12"
paste_every_way "$MAIN_WINDOW" 150 35 "expression box"
paste_every_way "$MAIN_WINDOW" 150 150 "history box"
paste_every_way "$MAIN_WINDOW" 138 67 "cache box"
click_in "$MAIN_WINDOW" 120 10 # toolbar "帮助"
paste_every_way "$MAIN_WINDOW" 150 150 "help box"
click_in "$MAIN_WINDOW" 167 10 # toolbar "键盘"
KEYPAD=$(xdotool search --sync --onlyvisible --name '^小键盘$' | head -n 1)
paste_every_way "$KEYPAD" 80 20 "keypad box"
click_in "$MAIN_WINDOW" 167 10 # toolbar "键盘": closes it
click_in "$MAIN_WINDOW" 72 10  # toolbar "设置"
click_in "$MAIN_WINDOW" 158 236 # "记录窗口字体设置"
DIALOG=$(xdotool search --sync --onlyvisible --name '^字体$' | head -n 1)
xdotool key --clearmodifiers ctrl+v shift+Insert
sleep 0.2
alive "a paste into the font dialog's face box"
xdotool key Escape
sleep 0.2
echo "ok: pasting nothing into the font dialog's face box"

check "expression box after pasting nothing" "12" "$(read_expression_box)"
click_in "$MAIN_WINDOW" 150 150
xdotool key --clearmodifiers ctrl+a ctrl+c
sleep 0.2
check "history box after pasting nothing" "1+2=3" "$(xclip -o -selection clipboard | tr -d '\r')"

check "files after pasting nothing" "$before" "$(snapshot)"

# Text on the clipboard is pasted as before.
printf '7*6' | xclip -selection clipboard -i >/dev/null 2>&1
focus_expression_box
xdotool key --clearmodifiers ctrl+a ctrl+v Return
sleep 0.2
check "a pasted expression evaluated" "42" "$(read_expression_box)"
printf '2*4' | xclip -selection clipboard -i >/dev/null 2>&1
click_in "$MAIN_WINDOW" 150 150
xdotool key --clearmodifiers ctrl+End ctrl+v
click_in "$MAIN_WINDOW" 283 67 # "保存"
sleep 0.3
check "records after a paste into the history box" "$(printf '1+2=3\r\n7*6=42\r\n2*4' | od -An -tx1)" \
    "$(od -An -tx1 <"$RECORDS")"
close_program || fail "exit code $?"
