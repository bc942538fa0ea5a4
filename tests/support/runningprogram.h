// SPDX-FileCopyrightText: 2026 The Kestrum Calculator developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "application.h"

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

#include <optional>
#include <utility>
#include <vector>

// The whole program in a temporary folder that holds its files, shown and started as main()
// starts it. Files put there beforehand are written byte for byte, as a user's would be.
class RunningProgram
{
public:
    using Files = std::vector<std::pair<QString, QByteArray>>; // file name, bytes
    enum class Start
    {
        Now,
        Later, // the test prepares the folder or the windows first, then calls start()
    };

    explicit RunningProgram(const Files &files = {}, Start start = Start::Now);
    // Started in a folder the test keeps, so that a second run finds what the first one saved.
    static RunningProgram in(const QString &folder) { return {InFolder{folder}}; }

    void start();

    QString folder() const { return m_folder; }
    QString filePath(const QString &name) const;
    // The file's bytes as they are on disk, "(missing)" when there is no such file.
    QByteArray fileBytes(const QString &name) const;

    Application &app() { return m_app; }
    AppState &state() { return m_app.state(); }
    Settings &settings() { return m_app.settings(); }
    MainWindow &window() { return m_app.mainWindow(); }
    Keypad &keypad() { return m_app.keypad(); }

private:
    struct InFolder
    {
        QString folder;
    };
    RunningProgram(const InFolder &folder);

    std::optional<QTemporaryDir> m_ownFolder;
    QString m_folder;
    Application m_app;
};
