#pragma once

#include <QString>

// The folder that holds both of the program's files, 配置.ini and 计算记录.txt, chosen once at
// start-up. A copy of the program in a folder its user can write to keeps them beside itself,
// so the folder can be carried around whole. An installed copy, in a system folder, keeps them
// in the user's configuration folder for the application, created here if it is missing
// because the saves write into an existing folder only.
QString chooseFileDirectory(const QString &programDirectory);
