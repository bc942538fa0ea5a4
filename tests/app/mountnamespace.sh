#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Kestrum Calculator developers
# SPDX-License-Identifier: GPL-3.0-or-later

# mountnamespace.sh <command>...: runs the command as root of a user namespace of its own, with a
# mount namespace of its own, where it may mount a tmpfs whoever started it; the mount goes with
# the namespace when the command ends. Without such namespaces root runs the command as it is,
# and anyone else is told why the test cannot run (exit 77: skipped).
set -uo pipefail
if unshare --user --map-root-user --mount true 2>/dev/null; then
    exec unshare --user --map-root-user --mount "$@"
fi
[ "$(id -u)" -ne 0 ] || exec "$@"
why="unshare --user failed"
if ! command -v unshare >/dev/null; then
    why="unshare is not installed (package util-linux)"
elif [ "$(cat /proc/sys/kernel/unprivileged_userns_clone 2>/dev/null)" = 0 ]; then
    why="the kernel refuses user namespaces to ordinary users (kernel.unprivileged_userns_clone=0)"
elif [ "$(cat /proc/sys/user/max_user_namespaces 2>/dev/null)" = 0 ]; then
    why="the kernel allows no user namespaces (user.max_user_namespaces=0)"
fi
echo "skipped: cannot mount a small tmpfs to fill up: not root, and $why"
exit 77
