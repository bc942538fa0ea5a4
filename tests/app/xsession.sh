# Shared pieces of the end-to-end tests: a virtual X display with openbox, the real program
# copied into a folder of its own, and xdotool/xclip to act and read as a user would.
# Source this file; it sets `set -euo pipefail` and cleans up on exit.
set -euo pipefail

CALC_BINARY=${CALC_BINARY:?path of kestrum-calc}
CAPTION='Kestrum计算器V1.2'
WORK=$(mktemp -d)
PROGRAM_DIR=$WORK/program
mkdir -p "$PROGRAM_DIR"
cp "$CALC_BINARY" "$PROGRAM_DIR/kestrum-calc"
unset QT_QPA_PLATFORM WAYLAND_DISPLAY
export XDG_RUNTIME_DIR=$WORK/runtime
mkdir -m 700 -p "$XDG_RUNTIME_DIR"

fail() { echo "FAIL: $*" >&2; exit 1; }
check() { # check <what> <expected> <actual>
    [ "$2" = "$3" ] || fail "$1: expected '$2', got '$3'"
    echo "ok: $1 = '$3'"
}

cleanup() {
    [ -n "${CALC_PID:-}" ] && kill "$CALC_PID" 2>/dev/null || true
    [ -n "${WM_PID:-}" ] && kill "$WM_PID" 2>/dev/null || true
    [ -n "${XVFB_PID:-}" ] && kill "$XVFB_PID" 2>/dev/null || true
    rm -rf "$WORK"
}
trap cleanup EXIT

start_display() {
    exec 5<> <(:)
    Xvfb -displayfd 5 -screen 0 1280x1024x24 -nolisten tcp >"$WORK/xvfb.log" 2>&1 &
    XVFB_PID=$!
    local number
    read -r -t 10 number <&5 || fail "Xvfb did not start"
    export DISPLAY=:$number
    # The stock configuration, without edge resistance, so that windows land exactly where a
    # test moves them.
    sed 's|<strength>[0-9]*</strength>|<strength>0</strength>|; s|<screen_edge_strength>[0-9]*<|<screen_edge_strength>0<|' \
        /etc/xdg/openbox/rc.xml >"$WORK/openbox-rc.xml"
    openbox --config-file "$WORK/openbox-rc.xml" >"$WORK/openbox.log" 2>&1 &
    WM_PID=$!
    for _ in $(seq 100); do
        xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && return 0
        sleep 0.05
    done
    fail "openbox did not start"
}

# start_program [working directory]
start_program() {
    local dir=${1:-$PROGRAM_DIR}
    (cd "$dir" && exec "$PROGRAM_DIR/kestrum-calc" >>"$WORK/program.log" 2>&1) &
    CALC_PID=$!
    MAIN_WINDOW=$(xdotool search --sync --onlyvisible --name "^$CAPTION\$" | head -n 1)
    # Let the window manager finish framing it and the program finish starting up.
    sleep 0.5
}

# window_id <caption>
window_id() { xdotool search --onlyvisible --name "^$1\$" | head -n 1; }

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

# wait_geometry <window> <expected "left top width height">: waits for the window to settle
wait_geometry() {
    local now
    for _ in $(seq 60); do
        now=$(outer_geometry "$1")
        [ "$now" = "$2" ] && break
        sleep 0.05
    done
    echo "$now"
}

# read_expression_box: the expression box's text, through the clipboard (the keys turn a red
# result blue, and the caret ends at the end of the text)
read_expression_box() {
    focus_expression_box
    xdotool key --clearmodifiers ctrl+a ctrl+c End
    sleep 0.2
    xclip -o -selection clipboard 2>/dev/null || true
}

# Clicks the toolbar item "计算", which puts the focus into the expression box.
focus_expression_box() {
    xdotool windowactivate --sync "$MAIN_WINDOW" 2>/dev/null || true
    xdotool mousemove --window "$MAIN_WINDOW" 24 10 click 1
    sleep 0.2
}

# click_in <window> <x> <y> (client coordinates)
click_in() {
    xdotool mousemove --window "$1" "$2" "$3" click 1
    sleep 0.15
}

type_text() {
    xdotool type --delay 30 "$1"
    sleep 0.1
}

# close_program: closes the main window as a user would and returns the exit code
close_program() {
    xdotool windowactivate --sync "$MAIN_WINDOW" 2>/dev/null || true
    xdotool key --clearmodifiers alt+F4
    local code=0
    wait "$CALC_PID" || code=$?
    CALC_PID=
    return "$code"
}
