// SPDX-FileCopyrightText: 2026 The Kestrum Calculator developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QByteArray>
#include <QLockFile>
#include <QString>

#include <memory>
#include <optional>

// Where the history box's unsaved lines go when the window closes without saving them: a file
// of the program's own beside the records file, "计算记录-未保存-<date>-<time>-<process>.txt",
// never the records file itself. The next start takes one such file and shows its lines.
//
// Several running copies each keep their own: a copy holds a lock beside the file it took
// (".kestrum-calc-<file name>.lock") for as long as it runs, so another copy starting meanwhile
// takes a different one or none, and every copy that closes with unsaved lines writes its own
// file. A lock left by a copy that died is taken over (QLockFile tells a dead holder by its
// process id), so its lines come back at the next start.
class RecoveryFile
{
public:
    // `recordsPath`: where the records file is saved; the recovery files lie in its folder.
    explicit RecoveryFile(const QString &recordsPath);
    ~RecoveryFile();
    RecoveryFile(const RecoveryFile &) = delete;
    RecoveryFile &operator=(const RecoveryFile &) = delete;

    // Takes the newest recovery file that no running copy holds and gives its bytes; nothing when
    // there is none. The file stays this copy's own until write() or discard().
    std::optional<QByteArray> take();

    // Writes the unsaved lines into this copy's recovery file (the one taken, or a new one),
    // atomically as the records file is written. False when it could not be written.
    bool write(const QByteArray &data);

    // Removes this copy's recovery file, if it has one: its lines were saved, or emptied.
    void discard();

    // This copy's recovery file, or empty while it has none.
    QString path() const { return m_path; }

private:
    bool hold(const QString &path);

    QString m_folder;
    QString m_path;
    std::unique_ptr<QLockFile> m_lock;
};
