// SPDX-FileCopyrightText: 2026 The Kestrum Calculator developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Test-only program that saves the program's files the way the program does, for the tests
// that kill a save half-way or run it as another user.
//
//   savehelper [--as-nobody] records <path> <data file>                one records save
//   savehelper [--as-nobody] settings <path> <section> <key> <value>   one settings item
//   savehelper loop-records <path> <data file A> <data file B>         saves A, B, A, ... forever
//   savehelper loop-settings <path> <section> <key> <value A> <value B>
//
// The single saves exit with 0 when the save reported success and 1 when it failed. Arguments
// are UTF-8.
//
// The loops serve a test that kills them: starting a program costs far more than a save, so the
// helper starts once. It first saves B and A five times each, ending with A, and writes the mean
// time of one save in microseconds (a native 64-bit integer) to standard output. Then, for every
// byte it reads from standard input, it forks a process that saves in the loop, writes that
// process's id (a native int), waits until the process has been killed, and writes one byte.
// It ends at the end of its input.

#include "filecodec.h"
#include "inifile.h"

#include <QByteArray>
#include <QFile>
#include <QString>

#include <chrono>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <grp.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

QString argument(const char *text)
{
    return QString::fromUtf8(text);
}

QByteArray fileBytes(const char *path)
{
    QFile file(argument(path));
    if (!file.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "savehelper: cannot read %s\n", path);
        std::exit(2);
    }
    return file.readAll();
}

// Drops root's privileges for good: the save then meets the permissions an ordinary user meets.
void becomeNobody()
{
    constexpr gid_t nogroup = 65534;
    constexpr uid_t nobody = 65534;
    if (::setgroups(0, nullptr) != 0 || ::setgid(nogroup) != 0 || ::setuid(nobody) != 0) {
        std::perror("savehelper: cannot become nobody");
        std::exit(3);
    }
}

template <typename Save> int serveLoops(Save save)
{
    // The saves also load everything a save needs, so the forked processes start saving at once.
    constexpr int warmUpSaves = 10;
    const auto start = std::chrono::steady_clock::now();
    for (int i = 1; i <= warmUpSaves; ++i)
        save(i % 2);
    const auto elapsed = std::chrono::steady_clock::now() - start;
    const std::int64_t meanMicroseconds =
        std::chrono::duration_cast<std::chrono::microseconds>(elapsed).count() / warmUpSaves;
    if (::write(STDOUT_FILENO, &meanMicroseconds, sizeof meanMicroseconds) !=
        sizeof meanMicroseconds)
        return 2;

    char request = 0;
    while (::read(STDIN_FILENO, &request, 1) == 1) {
        const pid_t pid = ::fork();
        if (pid < 0)
            return 2;
        if (pid == 0) {
            ::prctl(PR_SET_PDEATHSIG, SIGKILL); // never outlive the helper
            for (unsigned i = 1;; ++i)          // B first: the file holds A
                save(i % 2);
        }
        int status = 0;
        const char done = 'K';
        if (::write(STDOUT_FILENO, &pid, sizeof pid) != sizeof pid ||
            ::waitpid(pid, &status, 0) != pid || ::write(STDOUT_FILENO, &done, 1) != 1)
            return 2;
    }
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    int first = 1;
    if (argc > first && std::strcmp(argv[first], "--as-nobody") == 0) {
        becomeNobody();
        ++first;
    }
    const int count = argc - first;
    const char *mode = count > 0 ? argv[first] : "";
    const char *const *args = argv + first + 1;

    if (std::strcmp(mode, "records") == 0 && count == 3)
        return filecodec::writeFileAtomically(argument(args[0]), fileBytes(args[1])) ? 0 : 1;
    if (std::strcmp(mode, "settings") == 0 && count == 5)
        return inifile::writeItem(argument(args[0]), argument(args[1]), argument(args[2]),
                                  argument(args[3]))
                   ? 0
                   : 1;
    if (std::strcmp(mode, "loop-records") == 0 && count == 4) {
        const QString path = argument(args[0]);
        const QByteArray data[] = {fileBytes(args[1]), fileBytes(args[2])};
        return serveLoops(
            [&](unsigned which) { filecodec::writeFileAtomically(path, data[which]); });
    }
    if (std::strcmp(mode, "loop-settings") == 0 && count == 6) {
        const QString path = argument(args[0]);
        const QString section = argument(args[1]);
        const QString key = argument(args[2]);
        const QString values[] = {argument(args[3]), argument(args[4])};
        return serveLoops(
            [&](unsigned which) { inifile::writeItem(path, section, key, values[which]); });
    }
    std::fprintf(stderr, "savehelper: unknown arguments\n");
    return 2;
}
