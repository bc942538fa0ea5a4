// SPDX-FileCopyrightText: 2026 The Kestrum Calculator developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QByteArray>
#include <QFileInfo>
#include <QString>

#include <optional>

// One of the program's two files: where saves write it, and where it is read from. The two
// differ only for a copy that saves into the user's folder (an installed copy, or a portable one
// whose folder cannot be written): a file its own folder holds is read from there until the
// first save has put one in the user's folder.
struct FilePlace
{
    QString path;         // saves write here
    QString fallbackPath; // read instead while nothing is at `path` and it exists; or empty

    QString readPath() const
    {
        const QFileInfo saved(path);
        if (fallbackPath.isEmpty() || saved.exists() || saved.isSymLink())
            return path;
        return QFileInfo::exists(fallbackPath) ? fallbackPath : path;
    }
};

// Where the running program keeps its two files and what it last read of the settings file; the
// user's choices are in the settings model (settings.h). One instance lives for the whole run;
// the files are given by the start-up sequence.
struct AppState
{
    FilePlace settingsFile; // 配置.ini (chooseFileLocations)
    FilePlace recordsFile;  // 计算记录.txt

    // The settings file's bytes as this copy last read or wrote them; nothing until it has. A
    // save compares them with the file as it is then, to keep what another running copy saved
    // since.
    std::optional<QByteArray> settingsAsRead;
};
