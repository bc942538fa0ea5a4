#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Kestrum Calculator developers
# SPDX-License-Identifier: GPL-3.0-or-later

# The Debian package as cpack builds it: its files and control fields, and lintian finds no
# error and no warning in it. The repository itself: every file carries its copyright and
# licence (reuse lint). Each tool's check runs where the tool is installed.
source "$(dirname "$0")/xsession.sh"
BUILD_DIR=${BUILD_DIR:?build directory to package}
PROJECT_VERSION=${PROJECT_VERSION:?version of the project}
SOURCE_DIR=${SOURCE_DIR:?source directory of the project}

cpack --config "$BUILD_DIR/CPackConfig.cmake" -B "$WORK/package" >"$WORK/cpack.log" 2>&1 ||
    fail "cpack: $(cat "$WORK/cpack.log")"
DEB=$WORK/package/kestrum-calc_${PROJECT_VERSION}_$(dpkg --print-architecture).deb
[ -f "$DEB" ] || fail "no package $DEB: $(ls "$WORK/package")"

field() { dpkg-deb --field "$DEB" "$1"; }
check "package version" "$PROJECT_VERSION" "$(field Version)"
check "recommended packages" "qt6-wayland" "$(field Recommends)"
check "maintainer" "$(sed -n 's/^ -- \(.*>\)  .*/\1/p;T;q' "$SOURCE_DIR/CHANGELOG")" "$(field Maintainer)"
dpkg-deb --contents "$DEB" | awk '{ print $6 }' >"$WORK/contents"
# The menu entry also tells the program that it runs where it was installed.
for path in ./usr/bin/kestrum-calc ./usr/share/applications/org.kestrum.calculator.desktop \
    ./usr/share/man/man1/kestrum-calc.1.gz \
    ./usr/share/doc/kestrum-calc/copyright ./usr/share/doc/kestrum-calc/changelog.gz \
    ./usr/share/metainfo/org.kestrum.calculator.metainfo.xml; do
    grep -qxF "$path" "$WORK/contents" || fail "not in the package: $path"
done
echo "ok: the package holds the program, its menu entry, manual page, copyright and changelog"
# Into a file first: a reader that stops at the first line would end tar with SIGPIPE.
dpkg-deb --fsys-tarfile "$DEB" |
    tar -xOf - ./usr/share/doc/kestrum-calc/copyright >"$WORK/copyright"
[ "$(head -n 1 "$WORK/copyright")" = \
    'Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/' ] ||
    fail "the copyright file is not in the machine-readable format"

if command -v lintian >/dev/null; then
    # Root is warned against but not refused; that line is lintian's, not the package's.
    lintian --fail-on error,warning "$DEB" >"$WORK/lintian.log" 2>&1 ||
        fail "lintian: $(cat "$WORK/lintian.log")"
    ! grep -q '^[EW]: ' "$WORK/lintian.log" || fail "lintian: $(cat "$WORK/lintian.log")"
    echo "ok: lintian reports no error and no warning"
else
    skip "lintian: not installed (package lintian)"
fi

# reuse lint reads what git tracks; a source tree outside git has nothing for it to go by.
if ! command -v reuse >/dev/null; then
    skip "reuse lint: not installed (package reuse)"
elif ! command -v git >/dev/null; then
    skip "reuse lint reads what git tracks, and git is not installed (package git)"
elif ! git -C "$SOURCE_DIR" rev-parse --git-dir >/dev/null 2>&1; then
    skip "reuse lint: the sources are not a git checkout"
else
    reuse --root "$SOURCE_DIR" lint >"$WORK/reuse.log" 2>&1 || fail "reuse lint: $(cat "$WORK/reuse.log")"
    echo "ok: reuse lint: $(grep -m 1 'Files with license information' "$WORK/reuse.log")"
fi
