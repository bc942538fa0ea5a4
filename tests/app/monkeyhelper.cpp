// SPDX-FileCopyrightText: 2026 The Kestrum Calculator developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Helper of the monkey run (scripts/monkey).
//   monkeyhelper texts <folder>   writes each hostile paste text as <folder>/<n>.txt (UTF-8) and
//                                 prints how many there are
//   monkeyhelper check <folder>   checks the program's two files in the folder, where present:
//                                 readable and well-formed; prints each fault, exit code 1 if any
//
// Well-formed is checked on the bytes, independently of the program's own reader: every byte
// sequence is a GB18030 character (or 0x80, the euro sign of the Windows GBK code page), no zero
// byte, every line break is CR LF; in the settings file each line is blank, "[section]" or
// "key=value", and items come after a section.

#include "hostiletexts.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QFile>
#include <QList>
#include <QString>
#include <QTextStream>

#include <cstdio>

namespace {

bool inRange(unsigned char byte, unsigned char low, unsigned char high)
{
    return byte >= low && byte <= high;
}

// Where the first byte that does not start a complete GB18030 sequence is, or -1.
qsizetype badSequenceAt(const QByteArray &bytes)
{
    const auto byte = [&](qsizetype i) {
        return i < bytes.size() ? static_cast<unsigned char>(bytes[i]) : 0;
    };
    for (qsizetype i = 0; i < bytes.size();) {
        const unsigned char lead = byte(i);
        if (lead <= 0x80) { // ASCII, or the euro sign of the Windows code page
            ++i;
        } else if (lead == 0xFF) {
            return i;
        } else if (inRange(byte(i + 1), 0x40, 0x7E) || inRange(byte(i + 1), 0x80, 0xFE)) {
            i += 2;
        } else if (inRange(byte(i + 1), 0x30, 0x39) && inRange(byte(i + 2), 0x81, 0xFE) &&
                   inRange(byte(i + 3), 0x30, 0x39)) {
            i += 4;
        } else {
            return i;
        }
    }
    return -1;
}

QStringList textFaults(const QByteArray &bytes)
{
    QStringList faults;
    if (const qsizetype at = bytes.indexOf('\0'); at >= 0)
        faults << QStringLiteral("a zero byte at %1: the next start reads only what is before it")
                      .arg(at);
    if (const qsizetype at = badSequenceAt(bytes); at >= 0)
        faults << QStringLiteral("no GB18030 character at byte %1").arg(at);
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const bool crlf = bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n';
        if (crlf) {
            ++i;
        } else if (bytes[i] == '\r' || bytes[i] == '\n') {
            faults << QStringLiteral("a line break other than CR LF at byte %1").arg(i);
            break;
        }
    }
    return faults;
}

QStringList settingsFaults(const QByteArray &bytes)
{
    QStringList faults;
    bool inSection = false;
    const QList<QByteArray> lines = bytes.split('\n');
    for (qsizetype n = 0; n < lines.size(); ++n) {
        const QByteArray line = lines[n].endsWith('\r') ? lines[n].chopped(1) : lines[n];
        if (line.trimmed().isEmpty())
            continue;
        if (line.startsWith('[') && line.endsWith(']')) {
            inSection = true;
        } else if (line.indexOf('=') > 0 && inSection) {
            continue;
        } else {
            faults << QStringLiteral("line %1 is neither a section nor an item after one: %2")
                          .arg(n + 1)
                          .arg(QString::fromLatin1(line.left(60).toPercentEncoding()));
        }
    }
    return faults;
}

int check(const QString &folder)
{
    int faults = 0;
    const auto report = [&](const QString &name, const QStringList &found) {
        for (const QString &fault : found) {
            QTextStream(stdout) << name << ": " << fault << '\n';
            ++faults;
        }
    };
    for (const QString &name : {QStringLiteral("配置.ini"), QStringLiteral("计算记录.txt")}) {
        QFile file(folder + u'/' + name);
        if (!file.exists())
            continue;
        if (!file.open(QIODevice::ReadOnly)) {
            report(name, {QStringLiteral("cannot be read: ") + file.errorString()});
            continue;
        }
        const QByteArray bytes = file.readAll();
        report(name, textFaults(bytes));
        if (name.endsWith(u".ini"))
            report(name, settingsFaults(bytes));
    }
    return faults == 0 ? 0 : 1;
}

int writeTexts(const QString &folder)
{
    const QList<HostileText> texts = hostileTexts();
    for (qsizetype i = 0; i < texts.size(); ++i) {
        QFile file(folder + QStringLiteral("/%1.txt").arg(i));
        const QByteArray bytes = texts[i].text.toUtf8();
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
            return 1;
    }
    QTextStream(stdout) << texts.size() << '\n';
    return 0;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() == 3 && args[1] == u"texts")
        return writeTexts(args[2]);
    if (args.size() == 3 && args[1] == u"check")
        return check(args[2]);
    std::fputs("usage: monkeyhelper texts|check <folder>\n", stderr);
    return 2;
}
