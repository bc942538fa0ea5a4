#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Kestrum Calculator developers
# SPDX-License-Identifier: GPL-3.0-or-later

# End-to-end: a page of accounts as a user writes it. A labelled block and its 合计 in the
# history box, an amount pasted from a document, results grouped by thousands and continued,
# the amount in capitals copied through the right-click menu, and the choice kept over a
# restart. With E2E_SHOT_DIR set, screenshots of the menu and the settings page go there.
source "$(dirname "$0")/xsession.sh"

SETTINGS=$PROGRAM_DIR/配置.ini
shot() { [ -z "${E2E_SHOT_DIR:-}" ] || import -window root "$E2E_SHOT_DIR/$1.png"; }

type_and_enter() { type_text "$1" && xdotool key Return; }

# paste_expression <text>: the text pasted into the emptied expression box, then Enter
paste_expression() {
    own_clipboard "$1"
    focus_expression_box
    xdotool key Delete
    xdotool key --clearmodifiers ctrl+v Return
}

# A popup menu of the program is shown: a window of its own that no window manager frames.
menu_shown() {
    local id
    for id in $(xdotool search --onlyvisible --class '^kestrum-calc$' 2>/dev/null); do
        xwininfo -id "$id" 2>/dev/null | grep -q 'Override Redirect State: yes' && return 0
    done
    return 1
}

# result_copied <command...>: runs the keys that evaluate, with "自动复制结果" ticked, and prints
# the result the program then puts on the clipboard (its copy is the sign that the evaluation
# is done)
result_copied() {
    own_clipboard "(nothing copied)"
    "$@"
    wait_until clipboard_taken || fail "no result copied after: $*"
    wait "$CLIP_PID" 2>/dev/null || true
    CLIP_PID=
    xclip -o -selection clipboard 2>/dev/null
}

# capitals_through_menu <box position "x y"> <shot name>: right-clicks, waits for the menu and
# chooses its last item, "复制大写金额"; prints what the clipboard then holds
capitals_through_menu() {
    own_clipboard "(nothing copied)"
    # shellcheck disable=SC2086
    xdotool mousemove --window "$MAIN_WINDOW" $1 click 3
    wait_until menu_shown || fail "no menu after a right click"
    shot "$2"
    xdotool key Up Return
    wait_until clipboard_taken || fail "复制大写金额 copied nothing"
    wait "$CLIP_PID" 2>/dev/null || true
    CLIP_PID=
    xclip -o -selection clipboard 2>/dev/null
}

start_display
start_program
click main 设置
click main 自动复制结果

# A labelled block and its total, each line evaluated where it stands.
for row in "午饭：25+30=55" "晚饭：18.5*2=37" "交通：3+3=6" "合计=98"; do
    check "result of ${row%%=*}" "${row#*=}" "$(result_copied paste_line "${row%%=*}")"
done
check "the history box" "午饭：25+30=55
晚饭：18.5*2=37
交通：3+3=6
合计=98" "$(read_history_box)"

# An amount pasted from a document, into the expression box.
check "result of a pasted 1,234.5+1" "1235.5" "$(result_copied paste_expression "1,234.5+1")"

# Results grouped by thousands, continued with an operator; the clipboard gets plain digits,
# also from Ctrl+C (so the grouped form is read from the history box).
click main 设置
click main 千位分隔
shot accounts-settings
focus_expression_box
xdotool key Delete
check "clipboard after 1234567*2" "2469134" "$(result_copied type_and_enter "1234567*2")"
check "the grouped history line, copied in plain digits" "1234567*2=2469134" \
    "$(read_history_box | tail -n 1)"
check "Ctrl+C of the grouped result in the expression box" "2469134" "$(read_expression_box)"
check "clipboard after +1" "2469135" "$(result_copied type_and_enter "+1")"
check "the grouped result continued, copied in plain digits" "2469134+1=2469135" \
    "$(read_history_box | tail -n 1)"
click main 保存
wait_until grep -aq '^2,469,134+1=2,469,135' "$PROGRAM_DIR/计算记录.txt" \
    || fail "the grouped line is not in the records file as the box shows it"
echo "ok: the records file holds the grouped line as shown"

# The amount in capitals: the expression box's number, then the result of a history line.
focus_expression_box
xdotool key Delete
type_text "1234.56"
check "capitals of 1234.56 from the expression box's menu" "壹仟贰佰叁拾肆元伍角陆分" \
    "$(capitals_through_menu "${MAIN_AT[算式框]}" accounts-menu)"
activate "$MAIN_WINDOW"
click main 记录框
xdotool key --clearmodifiers ctrl+Home Down Down # the first line in view, the caret on the third
check "capitals of the line right-clicked, 午饭：25+30=55, the caret elsewhere" "伍拾伍元整" \
    "$(capitals_through_menu "150 92" accounts-history-menu)"

# The choice is kept: saved with 保存设置, in force after a restart.
click main 设置
click main 保存设置
close_program || fail "exit code $?"
grep -aq "$(printf '\xc7\xa7\xce\xbb\xb7\xd6\xb8\xf4=\xd5\xe6')" "$SETTINGS" \
    || fail "千位分隔=真 missing from the settings file"
echo "ok: 千位分隔=真 in the settings file"
start_program
focus_expression_box
type_text "1000*1000"
xdotool key Return
click main 保存
wait_until grep -aq '^1000\*1000=1,000,000' "$PROGRAM_DIR/计算记录.txt" \
    || fail "no grouped result after a restart"
echo "ok: grouped result after a restart"
close_program || fail "exit code $?"
echo "ok: exit code 0"
