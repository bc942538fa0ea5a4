// SPDX-FileCopyrightText: 2026 The Kestrum Calculator developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The full-width forms read as ASCII, as Unicode's Halfwidth and Fullwidth Forms block pairs
// them (U+FF01…U+FF5E with U+0021…U+007E), and the forms that stay as they are.

#include "fullwidth.h"

#include <QTest>

class TestFullWidth : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void halfWidth_data()
    {
        QTest::addColumn<QChar>("typed");
        QTest::addColumn<QChar>("read");

        QTest::newRow("digit zero U+FF10") << QChar(0xFF10) << QChar(u'0');
        QTest::newRow("digit nine U+FF19") << QChar(0xFF19) << QChar(u'9');
        QTest::newRow("plus U+FF0B") << QChar(0xFF0B) << QChar(u'+');
        QTest::newRow("hyphen-minus U+FF0D") << QChar(0xFF0D) << QChar(u'-');
        QTest::newRow("asterisk U+FF0A") << QChar(0xFF0A) << QChar(u'*');
        QTest::newRow("solidus U+FF0F") << QChar(0xFF0F) << QChar(u'/');
        QTest::newRow("parentheses U+FF08") << QChar(0xFF08) << QChar(u'(');
        QTest::newRow("parentheses U+FF09") << QChar(0xFF09) << QChar(u')');
        QTest::newRow("full stop U+FF0E") << QChar(0xFF0E) << QChar(u'.');
        QTest::newRow("comma U+FF0C") << QChar(0xFF0C) << QChar(u',');
        QTest::newRow("circumflex U+FF3E") << QChar(0xFF3E) << QChar(u'^');
        QTest::newRow("percent U+FF05") << QChar(0xFF05) << QChar(u'%');
        QTest::newRow("exclamation U+FF01") << QChar(0xFF01) << QChar(u'!');
        QTest::newRow("equals U+FF1D") << QChar(0xFF1D) << QChar(u'=');
        QTest::newRow("colon U+FF1A") << QChar(0xFF1A) << QChar(u':');
        QTest::newRow("ideographic space U+3000") << QChar(0x3000) << QChar(u' ');
        QTest::newRow("yen U+FFE5") << QChar(0xFFE5) << QChar(0x00A5);
        // No part of a calculation: a full-width letter, a sign the language has not, CJK.
        QTest::newRow("letter A U+FF21 stays") << QChar(0xFF21) << QChar(0xFF21);
        QTest::newRow("dollar U+FF04 stays") << QChar(0xFF04) << QChar(0xFF04);
        QTest::newRow("ideograph stays") << QChar(u'元') << QChar(u'元');
        QTest::newRow("ASCII stays") << QChar(u'7') << QChar(u'7');
    }

    void halfWidth()
    {
        QFETCH(QChar, typed);
        QTEST(fullwidth::halfWidth(typed), "read");
    }
};

QTEST_APPLESS_MAIN(TestFullWidth)
#include "tst_fullwidth.moc"
