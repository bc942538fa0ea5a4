#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Kestrum Calculator developers
# SPDX-License-Identifier: GPL-3.0-or-later

# check-qtest-run.sh <qtest-run.sh> <tst_skipandfail>: a run counts as skipped only when it
# skipped and otherwise passed with exit status 0. Each row: the test functions to run, the exit
# status the program ends with (empty: its own), and the status qtest-run.sh must end with:
# 0 passed, 77 skipped, anything else the program's failure (one failed case gives 1).
set -uo pipefail
run=$1
program=$2
failures=0
while IFS='|' read -r functions forced expected; do
    # shellcheck disable=SC2086 # the functions are separate arguments
    env ${forced:+KESTRUM_EXIT_STATUS=$forced} bash "$run" "$program" $functions >/dev/null 2>&1
    status=$?
    if [ "$status" -eq "$expected" ]; then
        echo "ok: $functions${forced:+ (then exit $forced)}: status $status"
    else
        echo "FAIL: $functions${forced:+ (then exit $forced)}: status $status, expected $expected"
        failures=$((failures + 1))
    fi
done <<'ROWS'
passes||0
skipsOneRow||77
passes skipsOneRow||77
failsOneRow||1
skipsOneRow failsOneRow||1
skipsOneRow|23|23
passes|77|1
skipsOneRow|77|1
ROWS
[ "$failures" -eq 0 ]
