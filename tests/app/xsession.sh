# SPDX-FileCopyrightText: 2026 The Kestrum Calculator developers
# SPDX-License-Identifier: GPL-3.0-or-later

# Shared pieces of the end-to-end tests: a display with a window manager, the real program
# copied into a folder of its own, and xdotool/xclip to act and read as a user would.
# Source this file; it sets `set -euo pipefail` and cleans up on exit.
#
# E2E_WM chooses the desktop: openbox (the default), xfwm4, metacity, mutter, kwin_x11 (each on
# Xvfb), or gnome-wayland (a headless GNOME Wayland session; the program reaches it through
# XWayland). Every wait below waits for a condition, up to E2E_TIMEOUT seconds (default 10).
set -euo pipefail

CALC_BINARY=${CALC_BINARY:?path of kestrum-calc}
E2E_WM=${E2E_WM:-openbox}
E2E_TIMEOUT=${E2E_TIMEOUT:-10}
CAPTION='Kestrum计算器V1.2'
KEYPAD_CAPTION='小键盘'
WORK=$(mktemp -d)
PROGRAM_DIR=$WORK/program
mkdir -p "$PROGRAM_DIR"
cp "$CALC_BINARY" "$PROGRAM_DIR/kestrum-calc"
unset QT_QPA_PLATFORM WAYLAND_DISPLAY DBUS_SESSION_BUS_ADDRESS XAUTHORITY
export XDG_RUNTIME_DIR=$WORK/runtime
mkdir -m 700 -p "$XDG_RUNTIME_DIR"

# Client coordinates of the controls a test clicks, by caption (or by what the box holds).
declare -A MAIN_AT=(
    [计算]="24 10" [设置]="72 10" [帮助]="120 10" [键盘]="167 10" # the toolbar
    # page 计算
    [算式框]="150 37" [上次结果]="31 67" [缓存]="80 67" [缓存框]="138 67" [↑]="188 67"
    [C]="215 67" [清空]="246 67" [保存]="283 67" [记录框]="150 150"
    # page 设置
    [保留位数]="122 55" [皮肤]="128 80" [总在最前]="114 106" [千位分隔]="215 106"
    [自动复制结果]="114 132"
    [自动复制算式]="215 132" [保存窗口位置]="114 158" [退出自动保存记录]="114 184"
    [退出自动保存设置]="114 210" [记录窗口字体设置]="158 236" [保存设置]="140 267"
    # page 帮助
    [帮助框]="150 150"
)
declare -A KEYPAD_AT=(
    [←]="22 18" ["("]="62 18" [")"]="102 18" [×]="142 18"
    [7]="22 50" [8]="62 50" [9]="102 50" [/]="142 50"
    [4]="22 82" [5]="62 82" [6]="102 82" [+]="142 82"
    [1]="22 114" [2]="62 114" [3]="102 114" [-]="142 114"
    [0]="22 146" [.]="62 146" [↓]="98 148" [=]="142 146"
    [键盘框]="60 184" [C]="142 184" [1/x]="22 214" [上结果]="122 214"
    [sin]="22 246" [cos]="62 246" [tan]="102 246" [cot]="142 246"
    [开方]="22 279" [^2]="62 279" [^3]="102 279" [^]="142 279"
)

fail() { echo "FAIL: $*" >&2; exit 1; }
# skip <what is missing>: a part of the test that cannot run here. The other parts still run;
# when they all pass, the test ends with status 77, which ctest reports as skipped.
SKIPPED_PARTS=()
skip() {
    echo "skipped: $*"
    SKIPPED_PARTS+=("$*")
}
check() { # check <what> <expected> <actual>
    [ "$2" = "$3" ] || fail "$1: expected '$2', got '$3'"
    echo "ok: $1 = '$3'"
}

# wait_until <command...>: runs the command until it succeeds; fails after E2E_TIMEOUT seconds
wait_until() {
    local deadline=$((${EPOCHREALTIME/./} + E2E_TIMEOUT * 1000000))
    until "$@"; do
        [ "${EPOCHREALTIME/./}" -lt "$deadline" ] || return 1
        sleep 0.02
    done
}

# check_soon <what> <expected> <command...>: like check, but waits for the command's output to
# become the expected text (the program works on its own time)
check_soon() {
    local what=$1 expected=$2 actual
    shift 2
    output_is() { actual=$("$@") && [ "$actual" = "$expected" ]; }
    wait_until output_is "$@" || true
    check "$what" "$expected" "$actual"
}

# end_child <pid>: ends a process this shell started, if it still runs. Once it has ended its
# pid may soon belong to another process (an xclip ends by itself when another program takes
# the clipboard), which must never be signalled.
end_child() {
    local stat parent
    { read -r stat <"/proc/$1/stat"; } 2>/dev/null || return 0
    read -r _ parent _ <<<"${stat##*) }" # the fields after the command name: state, parent
    [ "$parent" != "$$" ] || kill "$1" 2>/dev/null || true
}

cleanup() {
    local status=$?
    set +e
    # A failed test says how the program ended, if it did, and what it wrote last, before its
    # folder goes: a failure seen once under load is then understood from the log alone.
    if [ "$status" -ne 0 ] && [ "$status" -ne 77 ]; then
        if [ -n "${CALC_PID:-}" ] && ! kill -0 "$CALC_PID" 2>/dev/null; then
            wait "$CALC_PID"
            echo "the program had ended, with status $?" >&2
        fi
        if [ -s "$WORK/program.log" ]; then
            echo "the program's output, its last 40 lines:" >&2
            tail -n 40 "$WORK/program.log" >&2
        fi
    fi
    [ -z "${CALC_PID:-}" ] || end_child "$CALC_PID"
    [ -z "${CLIP_PID:-}" ] || end_child "$CLIP_PID"
    # The window manager runs in a process group of its own, with its helpers.
    [ -z "${WM_PID:-}" ] || kill -- "-$WM_PID" 2>/dev/null
    [ -z "${XVFB_PID:-}" ] || kill "$XVFB_PID" 2>/dev/null
    [ -z "${BUS_PID:-}" ] || kill "$BUS_PID" 2>/dev/null
    wait 2>/dev/null
    rm -rf "$WORK"
    if [ "$status" -eq 0 ] && [ ${#SKIPPED_PARTS[@]} -gt 0 ]; then
        echo "SKIPPED: ${#SKIPPED_PARTS[@]} part(s) could not run here; everything else passed"
        exit 77
    fi
}
trap cleanup EXIT

# A session bus of the test's own, as every desktop has; the program uses it too. Without one,
# the D-Bus library would start a bus of its own for the display, which outlives the test.
start_session_bus() {
    exec 6<> <(:)
    dbus-daemon --session --nofork --nopidfile --print-address=6 >"$WORK/dbus.log" 2>&1 &
    BUS_PID=$!
    local address
    read -r -t 10 address <&6 || fail "dbus-daemon did not start"
    exec 6<&-
    export DBUS_SESSION_BUS_ADDRESS=$address
}

# -noreset: without it the server resets each time its last client leaves, and drops every
# connection still being set up at that moment. Before the window manager is up, the last client
# is a probe of wm_is_running; a window manager connecting just then fails with "Failed to open
# the display". The display number comes through -displayfd once the server listens, so the
# display answers at once: there is nothing more to wait for.
start_xvfb() {
    exec 5<> <(:)
    Xvfb -displayfd 5 -screen 0 1280x1024x24 -nolisten tcp -noreset >"$WORK/xvfb.log" 2>&1 &
    XVFB_PID=$!
    local number
    read -r -t 10 number <&5 || fail "Xvfb did not start"
    exec 5<&-
    export DISPLAY=:$number
}

# start_in_own_group <log> <command...>: starts a desktop process, which may start helpers
start_in_own_group() {
    local log=$1
    shift
    setsid "$@" >"$log" 2>&1 &
    WM_PID=$!
}

wm_is_running() { xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; }

# The GNOME Wayland session: mutter draws on no screen and starts XWayland, whose display it
# announces in its log; its Xauthority file it leaves in XDG_RUNTIME_DIR.
xwayland_display() {
    local number authority
    number=$(sed -n 's/.*Using public X11 display :\([0-9]*\).*/\1/p' "$WORK/mutter.log")
    authority=$(find "$XDG_RUNTIME_DIR" -maxdepth 1 -name '.mutter-Xwaylandauth.*' | head -n 1)
    [ -n "$number" ] && [ -n "$authority" ] || return 1
    export DISPLAY=:$number XAUTHORITY=$authority
}

start_display() {
    if [ "$E2E_WM" = gnome-wayland ]; then
        start_session_bus
        start_in_own_group "$WORK/mutter.log" \
            mutter --wayland --headless --virtual-monitor 1280x1024
        E2E_TIMEOUT=$((E2E_TIMEOUT * 3)) wait_until xwayland_display ||
            fail "mutter did not announce an X11 display"
    else
        start_xvfb
        start_session_bus # after the display: services it starts need DISPLAY
        case $E2E_WM in
        openbox)
            # The stock configuration, without edge resistance, so that windows land exactly
            # where a test moves them.
            sed 's|<strength>[0-9]*</strength>|<strength>0</strength>|; s|<screen_edge_strength>[0-9]*<|<screen_edge_strength>0<|' \
                /etc/xdg/openbox/rc.xml >"$WORK/openbox-rc.xml"
            start_in_own_group "$WORK/wm.log" openbox --config-file "$WORK/openbox-rc.xml"
            ;;
        xfwm4) start_in_own_group "$WORK/wm.log" xfwm4 ;; # settings from xfconfd, on the bus
        metacity) start_in_own_group "$WORK/wm.log" metacity --replace ;;
        mutter) start_in_own_group "$WORK/wm.log" mutter --x11 --replace ;;
        kwin_x11) start_in_own_group "$WORK/wm.log" kwin_x11 ;;
        *) fail "unknown window manager '$E2E_WM'" ;;
        esac
    fi
    # A desktop starts slowly on a busy machine: give it three times the usual wait.
    E2E_TIMEOUT=$((E2E_TIMEOUT * 3)) wait_until wm_is_running ||
        fail "$E2E_WM did not start: $(tail -n 5 "$WORK"/wm.log "$WORK"/mutter.log 2>/dev/null)"
}

# window_id <caption>: the visible window with that caption; nothing if there is none
window_id() { { xdotool search --onlyvisible --name "^$1\$" 2>/dev/null || true; } | head -n 1; }

# is_framed <window>: the window manager has framed the window and shows it
is_framed() {
    xprop -id "$1" _NET_FRAME_EXTENTS 2>/dev/null | grep -q '= ' &&
        xwininfo -id "$1" 2>/dev/null | grep -q 'Map State: IsViewable'
}

# wait_window <caption>: waits for the window to be shown and framed and prints its id
wait_window() {
    local id=
    found() { id=$(window_id "$1") && [ -n "$id" ] && is_framed "$id"; }
    wait_until found "$1" || fail "no window '$1'"
    echo "$id"
}

# start_program [working directory] [command...]: starts the program and waits for its window
start_program() {
    local dir=${1:-$PROGRAM_DIR}
    shift || true
    [ $# -gt 0 ] || set -- "$PROGRAM_DIR/kestrum-calc"
    (cd "$dir" && exec "$@" >>"$WORK/program.log" 2>&1) &
    CALC_PID=$!
    MAIN_WINDOW=$(wait_window "$CAPTION")
}

# outer_geometry <window>: "left top width height" of the outer frame
outer_geometry() {
    local info left top width height extents
    info=$(xwininfo -id "$1")
    left=$(awk '/Absolute upper-left X/ {print $4}' <<<"$info")
    top=$(awk '/Absolute upper-left Y/ {print $4}' <<<"$info")
    width=$(awk '/^  Width:/ {print $2}' <<<"$info")
    height=$(awk '/^  Height:/ {print $2}' <<<"$info")
    extents=$(xprop -id "$1" _NET_FRAME_EXTENTS | sed 's/.*= //; s/,//g')
    read -r el er et eb <<<"$extents"
    echo "$((left - el)) $((top - et)) $((width + el + er)) $((height + et + eb))"
}

# wait_geometry <window> <expected "left top width height">: waits for the window to get there
# and prints where it is
wait_geometry() {
    local now=
    at() { now=$(outer_geometry "$1") && [ "$now" = "$2" ]; }
    wait_until at "$1" "$2" || true
    echo "$now"
}

# steady <milliseconds> <command...>: the command's output has been the same, and not empty,
# for that long; call it from wait_until. A window manager may still be moving a window it has
# moved once, and a click on one window of the program may activate that window for a moment
# before the program hands the focus back.
steady() {
    local span=$1 now
    shift
    now=$("$@") || now=
    if [ -z "$now" ] || [ "$now" != "${STEADY_OUTPUT:-}" ]; then
        STEADY_OUTPUT=$now
        STEADY_SINCE=${EPOCHREALTIME/./}
        return 1
    fi
    [ $((${EPOCHREALTIME/./} - STEADY_SINCE)) -ge $((span * 1000)) ]
}

# wait_moved <window> <"left top width height" before>: waits until the window has moved and
# stays put, and prints where it is
wait_moved() {
    moved_and_steady() { steady 300 outer_geometry "$1" && [ "$STEADY_OUTPUT" != "$2" ]; }
    STEADY_OUTPUT=
    wait_until moved_and_steady "$1" "$2" || true
    echo "$STEADY_OUTPUT"
}

# move_frame_to <window> <left> <top>: moves a window so that its outer frame lands there, as a
# window-manager move does; xdotool places the client area, so add the frame's extents
move_frame_to() {
    local info left top frame_left frame_top
    info=$(xwininfo -id "$1")
    left=$(awk '/Absolute upper-left X/ {print $4}' <<<"$info")
    top=$(awk '/Absolute upper-left Y/ {print $4}' <<<"$info")
    read -r frame_left frame_top _ <<<"$(outer_geometry "$1")"
    xdotool windowmove --sync "$1" $(($2 + left - frame_left)) $(($3 + top - frame_top))
}

active_window() { xdotool getactivewindow 2>/dev/null; }
is_active() { [ "$(active_window)" = "$1" ]; }

# activate <window>: makes the window the active one, as a click on its frame would
activate() {
    is_active "$1" && return 0
    xdotool windowactivate "$1" 2>/dev/null || true
    wait_until is_active "$1" || fail "window $1 did not become active"
}

# wait_active <window>: waits until the window is active and stays so
wait_active() {
    active_and_steady() { steady 300 active_window && [ "$STEADY_OUTPUT" = "$1" ]; }
    STEADY_OUTPUT=
    wait_until active_and_steady "$1"
}

# click <main|keypad> <control>: clicks a control by its name in MAIN_AT or KEYPAD_AT
click() {
    local window at
    if [ "$1" = keypad ]; then
        window=$KEYPAD
        at=${KEYPAD_AT[$2]:-}
    else
        window=$MAIN_WINDOW
        at=${MAIN_AT[$2]:-}
    fi
    [ -n "$at" ] || fail "no control '$2' in the $1 window's map"
    # shellcheck disable=SC2086
    xdotool mousemove --window "$window" $at click 1
}

type_text() { xdotool type --delay 30 "$1"; }

# The clipboard. A test owns it through an xclip of its own, which exits as soon as another
# program takes the clipboard: a copy by the program is then complete.
own_clipboard() { # own_clipboard <text>
    printf '%s' "$1" >"$WORK/clipboard.txt"
    own_clipboard_file "$WORK/clipboard.txt"
}
own_clipboard_file() { # own_clipboard_file <file>: the file's bytes
    [ -z "${CLIP_PID:-}" ] || end_child "$CLIP_PID"
    xclip -quiet -selection clipboard -i "$1" >/dev/null 2>&1 &
    CLIP_PID=$!
    wait_until clipboard_holds "$1" || fail "xclip did not take the clipboard"
}
# A desktop's clipboard manager may be reading the clipboard at the same time: never wait for
# an answer for ever.
clipboard_holds() { timeout 5 xclip -o -selection clipboard 2>/dev/null | cmp -s - "$1"; }
clipboard_taken() { ! kill -0 "$CLIP_PID" 2>/dev/null; }

# copy_from <main|keypad> <box>: selects all of a box's text, copies it and prints it; line
# breaks come as LF
copy_from() {
    own_clipboard "(nothing copied)"
    activate "$MAIN_WINDOW"
    click "$1" "$2"
    xdotool key --clearmodifiers ctrl+a ctrl+c
    wait_until clipboard_taken || fail "nothing copied from $2"
    wait "$CLIP_PID" 2>/dev/null || true
    CLIP_PID=
    xclip -o -selection clipboard 2>/dev/null | tr -d '\r'
}

# read_expression_box: the expression box's text, through the clipboard (the keys turn a red
# result blue, and the caret ends at the end of the text)
read_expression_box() {
    copy_from main 计算 # the toolbar item puts the focus into the expression box
    xdotool key End
}

read_history_box() { copy_from main 记录框; }

# paste_line <text>: the text onto a new last line of the history box, then Enter; Chinese
# text comes through the clipboard, as an input method commits it
paste_line() {
    own_clipboard "$1"
    focus_expression_box # shows the page 计算
    click main 记录框
    xdotool key --clearmodifiers ctrl+End ctrl+v Return
}

# Clicks the toolbar item "计算", which puts the focus into the expression box.
focus_expression_box() {
    activate "$MAIN_WINDOW"
    click main 计算
}

# drag_window <window> <dx> <dy>: drags the window with the mouse as a user does, by its title
# bar, or with Super held where the window manager draws none (kwin_x11 without a decoration
# theme). Returns 1 where the desktop takes no synthetic pointer input for that: a Wayland
# compositor handles its title bars from the real devices only.
drag_window() {
    [ "$E2E_WM" != gnome-wayland ] || return 1
    local left top frame_top modifier=()
    read -r left top _ <<<"$(outer_geometry "$1")"
    frame_top=$(xprop -id "$1" _NET_FRAME_EXTENTS | sed 's/.*= //; s/,//g' | cut -d' ' -f3)
    if [ "$frame_top" -gt 0 ]; then
        xdotool mousemove $((left + 100)) $((top + frame_top / 2))
    else
        modifier=(keydown super)
        xdotool mousemove $((left + 100)) $((top + 150))
    fi
    xdotool "${modifier[@]}" mousedown 1
    for _ in 1 2 3 4 5; do
        xdotool mousemove_relative -- $(($2 / 5)) $(($3 / 5))
        sleep 0.05 # a hand's pace: some window managers drop a drag that is too quick
    done
    xdotool mouseup 1
    [ ${#modifier[@]} -eq 0 ] || xdotool keyup super
}

# close_window <window>: closes a window as a user would, with Alt+F4. A Wayland compositor reads
# its shortcuts from the real keyboard only; there the request goes to it directly, as its own
# Alt+F4 would.
close_window() {
    if [ "$E2E_WM" = gnome-wayland ]; then
        wmctrl -i -c "$1"
    else
        activate "$1"
        xdotool key --clearmodifiers alt+F4
    fi
}

# close_program: closes the main window and returns the program's exit code. A window manager
# may take its Alt+F4 for a new window only a moment after showing it (mutter): while the window
# is still shown a second later, the user presses again.
close_program() {
    local deadline=$((${EPOCHREALTIME/./} + E2E_TIMEOUT * 1000000)) again=0 now
    while kill -0 "$CALC_PID" 2>/dev/null; do
        now=${EPOCHREALTIME/./}
        [ "$now" -lt "$deadline" ] || fail "the program still runs after its main window was closed"
        if [ "$now" -ge "$again" ] && [ "$(window_id "$CAPTION")" = "$MAIN_WINDOW" ]; then
            close_window "$MAIN_WINDOW"
            again=$((now + 1000000))
        fi
        sleep 0.02
    done
    local code=0
    wait "$CALC_PID" || code=$?
    CALC_PID=
    return "$code"
}
