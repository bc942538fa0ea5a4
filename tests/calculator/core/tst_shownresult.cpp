// SPDX-FileCopyrightText: 2026 The Kestrum Calculator developers
// SPDX-License-Identifier: GPL-3.0-or-later

// What typed or pasted text does to a result the expression box shows: start a new expression,
// or go on from the result.

#include "shownresult.h"

#include <QTest>

using namespace Qt::StringLiterals;

class TestShownResult : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void startsNewExpression_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("startsNew");

        // Would join the result as a second operand (24(1+1), 24sin30, 24.5): a new expression.
        QTest::newRow("digit") << u"7"_s << true;
        QTest::newRow("full-width digit") << u"７"_s << true;
        QTest::newRow("opening parenthesis") << u"(1+1)*3"_s << true;
        QTest::newRow("full-width opening parenthesis") << u"（1+1）"_s << true;
        QTest::newRow("a function's name") << u"sin30"_s << true;
        QTest::newRow("a pasted labelled line") << u"午饭：25+30"_s << true;
        QTest::newRow("a name") << u"房租*12"_s << true;
        QTest::newRow("ans") << u"ans"_s << true;
        QTest::newRow("pi") << u"π"_s << true;
        QTest::newRow("square root") << u"√2"_s << true;
        QTest::newRow("cube root") << u"∛8"_s << true;
        QTest::newRow("decimal point") << u".5"_s << true;
        QTest::newRow("full-width decimal point") << u"．5"_s << true;
        QTest::newRow("currency sign") << u"￥1,000"_s << true;
        QTest::newRow("blanks before a parenthesis") << u" \u3000(2)"_s << true;
        // Operators and postfixes go on from the result.
        for (const QString &op :
             {u"+"_s,  u"-"_s,  u"*"_s,  u"/"_s,  u"^"_s, u"%"_s, u"!"_s, u"＋"_s, u"－"_s, u"＊"_s,
              u"／"_s, u"＾"_s, u"％"_s, u"！"_s, u"×"_s, u"÷"_s, u"−"_s, u"²"_s,  u"³"_s,  u")"_s})
            QTest::addRow("operator %s", qPrintable(op)) << op << false;
        QTest::newRow("blanks before an operator") << u"  *2"_s << false;
        QTest::newRow("nothing") << QString() << false;
        QTest::newRow("blanks only") << u"  "_s << false;
    }

    void startsNewExpression()
    {
        QFETCH(QString, typed);
        QTEST(shownresult::startsNewExpression(typed), "startsNew");
    }
};

QTEST_GUILESS_MAIN(TestShownResult)
#include "tst_shownresult.moc"
