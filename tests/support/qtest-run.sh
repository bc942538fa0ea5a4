#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Kestrum Calculator developers
# SPDX-License-Identifier: GPL-3.0-or-later

# qtest-run.sh <QTest program> [argument]...: runs the program, passing its output through, and
# turns what it did into an exit status for ctest: 77 (skipped) only when it skipped a case and
# otherwise passed with exit status 0; its own status when that is not 0, so that a failed case,
# a sanitizer's report or a crash after a skip still fails; 1 should the program itself end with
# 77, which would otherwise read as a skip.
set -uo pipefail
[ $# -ge 1 ] || { echo "usage: qtest-run.sh <QTest program> [argument]..." >&2; exit 2; }
output=$(mktemp)
trap 'rm -f "$output"' EXIT
"$@" | tee "$output"
status=${PIPESTATUS[0]}
if [ "$status" -eq 77 ]; then
    echo "qtest-run: $1 ended with status 77, which is no skip of a QTest program: failed"
    exit 1
fi
[ "$status" -eq 0 ] || exit "$status"
if grep -Eq '^Totals: [0-9]+ passed, 0 failed, [1-9][0-9]* skipped' "$output"; then
    exit 77
fi
exit 0
