#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Kestrum Calculator developers
# SPDX-License-Identifier: GPL-3.0-or-later

# End-to-end: two copies of the program started from one folder, with "退出自动保存记录" ticked.
# Every line evaluated in either window is in the records after both windows close, in either
# order, and after "保存" in each; a window that changed nothing leaves the file untouched.
source "$(dirname "$0")/xsession.sh"

RECORDS=$PROGRAM_DIR/计算记录.txt
records_bytes() { od -An -tx1 <"$RECORDS" 2>/dev/null; }
bytes_of() { printf '%b' "$1" | od -An -tx1; }
lines_of() { printf '%b' "$1" | tr -d '\r'; } # as copied from the history box
records_stamp() { stat -c '%y %s' "$RECORDS"; }

printf '[退出自动保存记录]\r\n退出自动保存记录=真\r\n' | iconv -f UTF-8 -t GB18030 \
    >"$PROGRAM_DIR/配置.ini"
printf '0+0=0\r\n' >"$RECORDS"

# start_copy <A|B>: starts a copy of the program from its folder; sets <name>_PID and
# <name>_WINDOW. Copy B's window goes to the right of A's, so that neither covers the other.
start_copy() {
    local pid window=
    (cd "$PROGRAM_DIR" && exec "$PROGRAM_DIR/kestrum-calc" >>"$WORK/program.log" 2>&1) &
    pid=$!
    shown() {
        window=$(xdotool search --all --onlyvisible --pid "$pid" --name "^$CAPTION\$" \
            2>/dev/null | head -n 1) && [ -n "$window" ] && is_framed "$window"
    }
    wait_until shown || fail "no window of copy $1"
    if [ "$1" = B ]; then
        move_frame_to "$window" 600 50
        wait_geometry "$window" "600 50 312 330" >/dev/null
    fi
    printf -v "$1_PID" %s "$pid"
    printf -v "$1_WINDOW" %s "$window"
}

# use <A|B>: the functions of xsession.sh act on that copy's window from now on
use() {
    local window=$1_WINDOW
    MAIN_WINDOW=${!window}
}

# evaluate <A|B> <expression>: types the expression into that copy's expression box, then Enter
evaluate() {
    use "$1"
    focus_expression_box
    type_text "$2"
    xdotool key Return
    check_soon "copy $1 evaluated $2" "$2=" expression_in_history "$2"
}
expression_in_history() { read_history_box | grep -o "^$1=" | tail -n 1; }

# press_save <A|B>: "保存" in that copy
press_save() {
    use "$1"
    activate "$MAIN_WINDOW"
    click main 保存
}

# close_copy <A|B>: closes that copy's window and waits for the copy to end with code 0
close_copy() {
    local pid_name=$1_PID window_name=$1_WINDOW code=0
    local pid=${!pid_name}
    close_window "${!window_name}"
    ended() { ! kill -0 "$pid" 2>/dev/null; }
    wait_until ended || fail "copy $1 still runs after its window was closed"
    wait "$pid" || code=$?
    [ "$code" = 0 ] || fail "copy $1 ended with code $code"
}

end_copies() {
    end_child "${A_PID:-}"
    end_child "${B_PID:-}"
    cleanup
}
trap end_copies EXIT

start_display

# Closed in the order they were started, then in the other order.
start_copy A
start_copy B
evaluate A "1+1"
evaluate B "2+2"
close_copy A
check "records after closing A" "$(bytes_of '0+0=0\r\n1+1=2\r\n')" "$(records_bytes)"
close_copy B
check "records after closing B" "$(bytes_of '0+0=0\r\n1+1=2\r\n2+2=4\r\n')" "$(records_bytes)"

start_copy A
start_copy B
evaluate A "3+3"
evaluate B "4+4"
close_copy B
close_copy A
check "records after closing B, then A" \
    "$(bytes_of '0+0=0\r\n1+1=2\r\n2+2=4\r\n4+4=8\r\n3+3=6\r\n')" "$(records_bytes)"

# "保存" in each; the window that saves later shows the other's lines too.
start_copy A
start_copy B
evaluate A "5+5"
press_save A
history='0+0=0\r\n1+1=2\r\n2+2=4\r\n4+4=8\r\n3+3=6\r\n'
check_soon "records after 保存 in A" "$(bytes_of "${history}5+5=10\r\n")" records_bytes
evaluate B "6+6"
press_save B
check_soon "records after 保存 in B" "$(bytes_of "${history}5+5=10\r\n6+6=12\r\n")" records_bytes
use B
check "B's history after its 保存" "$(lines_of "${history}5+5=10\r\n6+6=12")" \
    "$(read_history_box)"
evaluate A "7+7"
press_save A
history="${history}5+5=10\r\n6+6=12\r\n7+7=14\r\n"
check_soon "records after 保存 in A again" "$(bytes_of "$history")" records_bytes
use A
check "A's history after its second 保存" "$(lines_of "$history")" \
    "$(read_history_box)"
[ -z "${E2E_SHOT:-}" ] || import -window root "$E2E_SHOT"

# Neither window has changed anything since its last save: closing them writes nothing.
stamp=$(records_stamp)
close_copy B
close_copy A
check "records after closing both" "$(bytes_of "$history")" "$(records_bytes)"
check "records file untouched by closing" "$stamp" "$(records_stamp)"
[ -z "$(find "$PROGRAM_DIR" -name '*.lock')" ] || fail "a lock file was left behind"
echo "ok: no lock file left behind"
