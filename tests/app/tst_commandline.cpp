// SPDX-FileCopyrightText: 2026 The Kestrum Calculator developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The arguments the program answers on standard output instead of starting, and the ones it
// leaves alone.

#include "commandline.h"

#include <QTest>

using namespace Qt::StringLiterals;

class TestCommandLine : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void answer_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("firstLine"); // empty: the program starts as usual

        const QString help = u"Usage: kestrum-calc [--help | --version]"_s;
        const QString version = u"kestrum-calc 9.8.7"_s;
        QTest::newRow("no arguments") << QStringList{u"kestrum-calc"_s} << QString();
        QTest::newRow("--help") << QStringList{u"kestrum-calc"_s, u"--help"_s} << help;
        QTest::newRow("--version") << QStringList{u"kestrum-calc"_s, u"--version"_s} << version;
        QTest::newRow("after other arguments")
            << QStringList{u"kestrum-calc"_s, u"-platform"_s, u"xcb"_s, u"--version"_s} << version;
        QTest::newRow("the first of the two counts")
            << QStringList{u"kestrum-calc"_s, u"--version"_s, u"--help"_s} << version;
        QTest::newRow("the program's own name is no option")
            << QStringList{u"--help"_s, u"file.txt"_s} << QString();
        QTest::newRow("near misses are ignored")
            << QStringList{u"kestrum-calc"_s, u"-h"_s,         u"-help"_s,   u"--HELP"_s,
                           u"--help=1"_s,     u"--version "_s, u"version"_s, u"-v"_s}
            << QString();
        QTest::newRow("no arguments at all") << QStringList() << QString();
    }

    void answer()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, firstLine);
        const std::optional<QString> text = commandline::answer(arguments, u"9.8.7"_s);
        if (firstLine.isEmpty()) {
            QCOMPARE(text, std::nullopt);
            return;
        }
        QVERIFY(text.has_value());
        QCOMPARE(text->section(u'\n', 0, 0), firstLine);
        QVERIFY2(text->endsWith(u'\n'), "the text ends with a line break");
    }
};

QTEST_GUILESS_MAIN(TestCommandLine)
#include "tst_commandline.moc"
