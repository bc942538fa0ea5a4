#!/usr/bin/env bash
# End-to-end: the keypad opens docked, follows the main window, snaps within 15 pixels, types
# into the expression box, and reopens at the next start when it was left open.
source "$(dirname "$0")/xsession.sh"

KEYPAD_CAPTION='小键盘'
start_display
start_program

click_in "$MAIN_WINDOW" 167 10 # toolbar "键盘"
KEYPAD=$(xdotool search --sync --onlyvisible --name "^$KEYPAD_CAPTION\$" | head -n 1)
check "keypad docked at the main window's right edge" "362 50 172 330" \
    "$(wait_geometry "$KEYPAD" "362 50 172 330")"

# Moving the main window drags the docked keypad along.
xdotool windowmove --sync "$MAIN_WINDOW" 200 150
sleep 0.3
read -r ml mt mw _ <<<"$(outer_geometry "$MAIN_WINDOW")"
check "keypad follows the main window" "$((ml + mw)) $mt 172 330" \
    "$(wait_geometry "$KEYPAD" "$((ml + mw)) $mt 172 330")"

# move_frame_to <window> <left> <top>: moves a window so that its outer frame lands there, as a
# window-manager move does; xdotool places the client area, so add the frame's extents
move_frame_to() {
    local info left top
    info=$(xwininfo -id "$1")
    left=$(awk '/Absolute upper-left X/ {print $4}' <<<"$info")
    top=$(awk '/Absolute upper-left Y/ {print $4}' <<<"$info")
    read -r frame_left frame_top _ <<<"$(outer_geometry "$1")"
    xdotool windowmove --sync "$1" $(($2 + left - frame_left)) $(($3 + top - frame_top))
    sleep 0.4
}
move_frame_to "$KEYPAD" $((ml + mw + 16)) $mt
check "keypad dropped 16 pixels off stays" "$((ml + mw + 16)) $mt 172 330" \
    "$(outer_geometry "$KEYPAD")"
move_frame_to "$KEYPAD" $((ml + mw + 15)) $((mt + 40))
check "keypad dropped 15 pixels off snaps back" "$((ml + mw)) $mt 172 330" \
    "$(wait_geometry "$KEYPAD" "$((ml + mw)) $mt 172 330")"

# A real title-bar drag of the main window with the mouse: the keypad follows on release.
xdotool mousemove $((ml + 100)) $((mt + 8)) mousedown 1
for step in 1 2 3 4 5; do xdotool mousemove_relative -- -10 6; sleep 0.05; done
xdotool mouseup 1
sleep 0.4
read -r ml mt mw _ <<<"$(outer_geometry "$MAIN_WINDOW")"
[ "$ml $mt" = "$((511 - 312 - 50)) $((130 + 30))" ] || fail "the drag did not move the main window"
check "keypad follows a title-bar drag" "$((ml + mw)) $mt 172 330" \
    "$(wait_geometry "$KEYPAD" "$((ml + mw)) $mt 172 330")"

# 7 × 6 = on the keypad.
for key in "22 50" "142 18" "102 82" "142 146"; do
    click_in "$KEYPAD" $key
done
check "7 × 6 = from the keypad" "42" "$(read_expression_box)"

# "←" deletes in the expression box and gives it the focus: real typing goes there.
click_in "$KEYPAD" 22 18
type_text "5"
check "typing after ←" "45" "$(read_expression_box)"

# Leave the keypad open with 退出自动保存设置 ticked: it reopens docked at the next start.
click_in "$MAIN_WINDOW" 72 10    # toolbar "设置"
click_in "$MAIN_WINDOW" 114 210  # "退出自动保存设置"
close_program || fail "exit code $?"
start_program
KEYPAD=$(xdotool search --sync --onlyvisible --name "^$KEYPAD_CAPTION\$" | head -n 1)
check "keypad reopened docked at the next start" "362 50 172 330" \
    "$(wait_geometry "$KEYPAD" "362 50 172 330")"
close_program || fail "exit code $?"
