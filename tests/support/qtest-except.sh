#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Kestrum Calculator developers
# SPDX-License-Identifier: GPL-3.0-or-later

# qtest-except.sh <QTest program> <function>...: runs every test function of the program but the
# ones named, which a test of their own runs where it can.
set -euo pipefail
program=$1
shift
functions=$("$program" -functions | sed 's/()$//')
[ -n "$functions" ] || { echo "qtest-except: $program lists no test functions" >&2; exit 1; }
for apart in "$@"; do
    grep -qxF "$apart" <<<"$functions" ||
        { echo "qtest-except: $program has no test function $apart" >&2; exit 1; }
done
mapfile -t run < <(grep -vxF "${@/#/-e}" <<<"$functions")
exec "$program" "${run[@]}"
