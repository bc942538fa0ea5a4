// SPDX-FileCopyrightText: 2026 The Kestrum Calculator developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The decimal places stored in the settings file, read into the settings model as the window
// reads them at start-up.

#include "settingsfile.h"
#include "testfiles.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

// Runs a table of settings-file contents through settingsfile::decimalPlacesIn and compares the
// number of places it returns. A row's bytes go into a new temporary folder, which stays empty for
// null content. Afterwards the folder is listed, so reading must neither create nor remove a file.
class TestSettingsFile : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void storedIn_data()
    {
        QTest::addColumn<QByteArray>("content"); // of 配置.ini; no file when null
        QTest::addColumn<int>("places");

        // "[保留位数]\r\n保留位数=" in GB18030
        const QByteArray item = "[\xB1\xA3\xC1\xF4\xCE\xBB\xCA\xFD]\r\n"
                                "\xB1\xA3\xC1\xF4\xCE\xBB\xCA\xFD="_ba;
        QTest::newRow("no file: a first start") << QByteArray() << 1;
        QTest::newRow("no item") << "[x]\r\ny=3\r\n"_ba << 1;
        QTest::newRow("the first index") << item + "0\r\n" << 1;
        // The file stores a zero-based list index and the result is one more: 2 means 3 places.
        QTest::newRow("an index in the middle") << item + "2\r\n" << 3;
        QTest::newRow("the last index") << item + "8\r\n" << 9;
        // An index outside 0 to 8 gives 0 places, whereas a missing or unreadable one counts as
        // index 0 and gives 1.
        QTest::newRow("one beyond the list") << item + "9\r\n" << 0;
        QTest::newRow("negative") << item + "-1\r\n" << 0;
        QTest::newRow("beyond the int range") << item + "1e999\r\n" << 0;
        QTest::newRow("not a number") << item + "abc\r\n" << 1;
        QTest::newRow("a fraction, truncated") << item + "3.9\r\n" << 4;
        QTest::newRow("blanks around, line ends LF") << item + " 4 \n" << 5;
        QTest::newRow("the item written in UTF-8 is another key")
            << u"[保留位数]\r\n保留位数=4\r\n"_s.toUtf8() << 1;
    }

    void storedIn()
    {
        QFETCH(QByteArray, content);
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        const QString path = folder.filePath(testfiles::settingsName);
        if (!content.isNull())
            QVERIFY(testfiles::writeBytes(path, content));
        QTEST(settingsfile::decimalPlacesIn(path), "places");
        // Hidden entries are listed too, so a leftover dot file would fail the row.
        QCOMPARE(
            QDir(folder.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
            content.isNull() ? QStringList() : QStringList{testfiles::settingsName});
    }
};

// No widgets are used, so a QCoreApplication is enough.
QTEST_GUILESS_MAIN(TestSettingsFile)
#include "tst_settingsfile.moc"
