#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Kestrum Calculator developers
# SPDX-License-Identifier: GPL-3.0-or-later

# Installation: `cmake --install` into a temporary prefix puts the program, its menu entry, its
# icons, its AppStream metadata, its manual page, copyright and changelog in their places, and
# they validate; --version and --help answer without a display and create nothing. The installed
# program then runs under Xvfb from that prefix, which its user may write to (as root may write
# to /usr/bin): it is an installed copy all the same, keeps both files in ~/.config/kestrum-calc,
# where the next start finds them, and writes nothing beside itself.
source "$(dirname "$0")/xsession.sh"
BUILD_DIR=${BUILD_DIR:?build directory to install from}
PROJECT_VERSION=${PROJECT_VERSION:?version of the project}
SOURCE_DIR=${SOURCE_DIR:?source directory of the project}

PREFIX=$WORK/prefix
cmake --install "$BUILD_DIR" --prefix "$PREFIX" >"$WORK/install.log" || fail "cmake --install"
BIN=$PREFIX/bin
DESKTOP=$PREFIX/share/applications/org.kestrum.calculator.desktop
METAINFO=$PREFIX/share/metainfo/org.kestrum.calculator.metainfo.xml
ICON_PNG=$PREFIX/share/icons/hicolor/48x48/apps/kestrum-calc.png
ICON_SVG=$PREFIX/share/icons/hicolor/scalable/apps/kestrum-calc.svg
MANUAL=$PREFIX/share/man/man1/kestrum-calc.1.gz
DOC=$PREFIX/share/doc/kestrum-calc

[ -x "$BIN/kestrum-calc" ] || fail "no program in $BIN"
for file in "$DESKTOP" "$METAINFO" "$ICON_PNG" "$ICON_SVG" "$MANUAL" "$DOC/copyright" \
    "$DOC/changelog.gz"; do
    [ -f "$file" ] || fail "not installed: ${file#"$PREFIX"/}"
done
check "installed files" 8 "$(find "$PREFIX" -type f | wc -l)"
check "PNG icon size" "48x48" "$(identify -format '%wx%h' "$ICON_PNG")"
grep -q '<svg' "$ICON_SVG" || fail "the scalable icon is no SVG"
desktop-file-validate "$DESKTOP" || fail "desktop-file-validate"
# Pedantic: not even a hint may remain.
appstreamcli validate --no-net --strict --pedantic "$METAINFO" >"$WORK/appstream.log" 2>&1 ||
    fail "appstreamcli validate: $(cat "$WORK/appstream.log")"
! grep -q '^[EWIP]: ' "$WORK/appstream.log" || fail "appstreamcli: $(cat "$WORK/appstream.log")"
echo "ok: desktop entry and metainfo validate"
grep -q '<project_license>GPL-3.0-or-later</project_license>' "$METAINFO" ||
    fail "the metainfo names no project licence"
cmp -s <(gzip -dc "$DOC/changelog.gz") "$SOURCE_DIR/CHANGELOG" ||
    fail "changelog.gz is not the repository's changelog"
check "releases in the metainfo" "$(sed -n 's/^kestrum-calc (\([^)]*\)).*/\1/p' "$SOURCE_DIR/CHANGELOG")" \
    "$(sed -n 's/.*<release version="\([^"]*\)".*/\1/p' "$METAINFO")"

# The manual page renders without a single warning from man or groff (in a UTF-8 locale: the
# page names the program's Chinese captions and files).
if command -v man >/dev/null; then
    LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$MANUAL" >"$WORK/manual.txt" 2>"$WORK/manual.log" ||
        fail "man: $(cat "$WORK/manual.log")"
    [ ! -s "$WORK/manual.log" ] || fail "man --warnings: $(cat "$WORK/manual.log")"
    grep -q '^ENVIRONMENT' "$WORK/manual.txt" || fail "the manual page has no ENVIRONMENT section"
    echo "ok: the manual page renders without warnings ($(wc -l <"$WORK/manual.txt") lines)"
else
    skip "the manual page: man is not installed (package man-db)"
fi

# --version and --help from the installed tree: standard output, status 0, no display needed,
# and nothing created in the home, configuration or working folder or beside the program.
QUIET=$WORK/quiet
mkdir -p "$QUIET/home" "$QUIET/config" "$QUIET/cwd"
for option in --version --help; do
    out=$WORK/option$option.out
    (cd "$QUIET/cwd" && env -u DISPLAY HOME="$QUIET/home" XDG_CONFIG_HOME="$QUIET/config" \
        timeout 10 "$BIN/kestrum-calc" "$option" >"$out" 2>"$WORK/option.err") ||
        fail "kestrum-calc $option: exit code $?: $(cat "$WORK/option.err")"
    [ ! -s "$WORK/option.err" ] || fail "kestrum-calc $option wrote an error: $(cat "$WORK/option.err")"
    check "files created by $option" "" "$(find "$QUIET" -mindepth 2)"
    check "files beside the program after $option" "kestrum-calc" "$(ls -A "$BIN")"
done
check "kestrum-calc --version" "kestrum-calc $PROJECT_VERSION" "$(head -n 1 "$WORK/option--version.out")"
check "kestrum-calc --help" "Usage: kestrum-calc [--help | --version]" \
    "$(head -n 1 "$WORK/option--help.out")"

entry() { sed -n "s/^$1=//p" "$DESKTOP"; }
check "menu entry name" "Kestrum计算器" "$(entry Name)"
check "menu entry icon" "kestrum-calc" "$(entry Icon)"
check "menu entry categories" "Utility;Calculator;" "$(entry Categories)"
[ -x "$BIN/$(entry Exec)" ] || fail "the entry's Exec is not the installed program"
grep -q "<release version=\"$PROJECT_VERSION\"" "$METAINFO" ||
    fail "the metainfo's release is not version $PROJECT_VERSION"

export XDG_CONFIG_HOME=$WORK/config
USER_FOLDER=$XDG_CONFIG_HOME/kestrum-calc
PROGRAM_DIR=$BIN
start_display

# toolbar_colour: "red green blue" of the toolbar, right of its items
toolbar_colour() {
    import -window "$MAIN_WINDOW" -crop 1x1+295+10 -depth 8 txt:- |
        sed -n 's/.*(\([0-9]*\),\([0-9]*\),\([0-9]*\)).*/\1 \2 \3/p'
}

# An installed copy in a prefix it could write to.
[ -w "$BIN" ] || fail "the test's own prefix is not writable: $BIN"
start_program "$WORK"
focus_expression_box
type_text "10/3"
xdotool key Return
click main 保存
click main 设置        # the decimal-places list gets the focus
xdotool key Tab Down # the skin list: "蓝"
click main 退出自动保存设置
close_program || fail "exit code $?"
check "files in the per-user folder" "$(printf '计算记录.txt\n配置.ini')" "$(ls "$USER_FOLDER")"
check "files in the program folder" "kestrum-calc" "$(ls -A "$BIN")"
check "records file" "10/3=3.3" "$(tr -d '\r' <"$USER_FOLDER/计算记录.txt")"

# The next start finds both: the history comes back and the chosen skin is attached.
start_program "$WORK"
check "history after a restart" "10/3=3.3" "$(read_history_box)"
read -r red green blue <<<"$(toolbar_colour)"
[ "$blue" -gt $((red + 40)) ] || fail "no blue toolbar after choosing 蓝: $red $green $blue"
echo "ok: blue toolbar ($red $green $blue)"
close_program || fail "exit code $?"
check "files in the program folder at the end" "kestrum-calc" "$(ls -A "$BIN")"
