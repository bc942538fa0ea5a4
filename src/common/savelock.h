// SPDX-FileCopyrightText: 2026 The Kestrum Calculator developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QByteArray>
#include <QLockFile>
#include <QString>

#include <functional>
#include <optional>

// Held while one running copy of the program reads a file, merges and saves it, so that two
// copies saving at the same moment take turns instead of each writing what it read before the
// other's save. The lock is a file beside the saved one, ".kestrum-calc-<file name>.lock",
// removed when the lock is released; one left by a copy that died is taken over (QLockFile
// tells a dead holder by its process id).
//
// Waits for a bounded time. A copy that cannot get the lock (a copy holding it that hangs, a
// folder where no file can be made) saves without it, merging with the file as it reads it
// then: waiting for ever would hang the window, and giving up would lose its work.
class SaveLock
{
public:
    explicit SaveLock(const QString &path);
    SaveLock(const SaveLock &) = delete;
    SaveLock &operator=(const SaveLock &) = delete;

    bool isLocked() const { return m_lock.isLocked(); }

    // How long a save waits for the lock. A save takes milliseconds, a large records file on a
    // slow disk a second or so.
    static constexpr int waitMilliseconds = 5000;

    static QString lockPath(const QString &path);

private:
    QLockFile m_lock;
};

struct FilePlace;

// One save of a file that another running copy may save too, taking turns with it (SaveLock).
// Under the lock the file is read as it is now, from where it is read (nothing when it exists
// but cannot be read), and `update` gives the bytes to write over it, or nothing to leave it
// alone. Bytes the file already holds where saves go are not written again; others are written
// atomically, and a failed write leaves the file as it was. Gives the bytes the file holds
// afterwards, or nothing when the file was left alone or could not be written.
std::optional<QByteArray> saveInTurn(
    const FilePlace &file,
    const std::function<std::optional<QByteArray>(const std::optional<QByteArray> &disk)> &update);
