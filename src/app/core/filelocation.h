// SPDX-FileCopyrightText: 2026 The Kestrum Calculator developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "appstate.h"

#include <QString>

// Where the program's two files, 配置.ini and 计算记录.txt, are read and saved, chosen once at
// start-up. An installed copy, one that runs from the folder it was installed to (whoever runs
// it, root included, and however writable that folder is), keeps them in the user's
// configuration folder for the application, created here if it is missing because the saves
// write into an existing folder only. A copy anywhere else is portable: in a folder its user can
// write to, it keeps them beside itself, so the folder can be carried around whole; in one it
// cannot (read-only media), it saves into the user's folder too. There, a file the program's
// folder holds and the user's folder does not is read from the program's folder until its first
// save.
struct FileLocations
{
    FilePlace settings;
    FilePlace records;
};

FileLocations chooseFileLocations(const QString &programDirectory);

// The same places found without creating any file or folder, for a run that only reads them
// (the command line's evaluation): whether the program's folder can be written is asked of the
// system instead of tried.
FileLocations fileLocationsToRead(const QString &programDirectory);

// Both files in one folder, read and saved there.
FileLocations filesIn(const QString &directory);
