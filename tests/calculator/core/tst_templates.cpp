// SPDX-FileCopyrightText: 2026 The Kestrum Calculator developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The notebooks that ship with the program, with their amounts changed as a user changes them
// and evaluated as the history box evaluates them, give what is computed without the program:
// the annuity formula and the payments of equal principal for loans, and the 2019 cumulative
// withholding of a month's income tax, worked out bracket by bracket, for salaries that bring the
// year's income to each bracket's edge. Every money line rounds to fen itself, so each case
// gives the same at 1 place as at 2, amounts and rates with more decimals than that included.

#include "notebook.h"
#include "notebooktemplates.h"

#include <QTest>

using namespace Qt::StringLiterals;

namespace {

QStringList templateLines(QStringView caption)
{
    for (const notebooktemplates::Template &notebook : notebooktemplates::all()) {
        if (caption == QStringView(notebook.caption))
            return notebooktemplates::lines(notebook);
    }
    return {};
}

// The template with the amounts of these labels changed, evaluated with `places`
// places; then the results of every labelled line, by label.
QHash<QString, QString> filledIn(QStringView caption, const QHash<QString, QString> &amounts,
                                 int places)
{
    QStringList lines = templateLines(caption);
    for (QString &line : lines) {
        const QString label = notebook::labelName(line).toString();
        if (!amounts.contains(label))
            continue;
        // As a user changes it: the value typed after "=", or the expression before it.
        line = notebook::isTypedValue(line) ? label + u"：="_s + amounts[label]
                                            : label + u'：' + amounts[label] + u'=';
    }
    const notebook::Recalculation done = notebook::recalculateAll(lines, {places, false});
    QHash<QString, QString> results;
    if (done.failed != 0)
        return results;
    for (const QString &line : done.lines) {
        const QString label = notebook::labelName(line).toString();
        const qsizetype equals = line.lastIndexOf(u'=');
        if (!label.isEmpty() && equals >= 0)
            results.insert(label, line.sliced(equals + 1));
    }
    return results;
}

using Amounts = QHash<QString, QString>;
using Expected = QList<std::pair<QString, QString>>;

} // namespace

class TestTemplates : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void everyTemplateIsThere();
    void templates_data();
    void templates();
};

void TestTemplates::everyTemplateIsThere()
{
    for (const notebooktemplates::Template &notebook : notebooktemplates::all()) {
        const QStringList lines = notebooktemplates::lines(notebook);
        QVERIFY2(lines.size() > 5, qPrintable(QString::fromUtf16(notebook.caption)));
        // Every line after the heading holds an amount to change, asks for its result, or is
        // a blank between blocks.
        for (const QString &line : lines.sliced(1))
            QVERIFY2(line.isEmpty() || line.endsWith(u'=') || notebook::isTypedValue(line),
                     qPrintable(line));
    }
}

void TestTemplates::templates_data()
{
    QTest::addColumn<QString>("caption");
    QTest::addColumn<Amounts>("amounts");
    QTest::addColumn<Expected>("expected");

    // M = P·r(1+r)^n / ((1+r)^n − 1), r the yearly rate / 12, n the months; the interest is
    // what the n payments of M, rounded to fen, pay beyond P.
    const QString annuity = u"房贷·等额本息"_s;
    QTest::newRow("等额本息: 1,000,000, 30 years, 4.9%")
        << annuity << Amounts{}
        << Expected{{u"月供"_s, u"5307.27"_s}, {u"总利息"_s, u"910617.2"_s}};
    QTest::newRow("等额本息: 500,000, 20 years, 4.1%")
        << annuity
        << Amounts{{u"贷款额"_s, u"500,000"_s}, {u"年利率"_s, u"4.1"_s}, {u"年数"_s, u"20"_s}}
        << Expected{{u"月供"_s, u"3056.31"_s}, {u"总利息"_s, u"233514.4"_s}};
    QTest::newRow("等额本息: 2,000,000, 10 years, 3.1%")
        << annuity
        << Amounts{{u"贷款额"_s, u"2000000"_s}, {u"年利率"_s, u"3.1"_s}, {u"年数"_s, u"10"_s}}
        << Expected{{u"月供"_s, u"19404.61"_s}, {u"总利息"_s, u"328553.2"_s}};
    QTest::newRow("等额本息: 1,000,000, 30 years, 3.85%")
        << annuity << Amounts{{u"年利率"_s, u"3.85"_s}}
        << Expected{{u"月供"_s, u"4688.08"_s}, {u"总利息"_s, u"687708.8"_s}};
    QTest::newRow("等额本息: 100万, 30 years, 3.85%")
        << annuity << Amounts{{u"贷款额"_s, u"100万"_s}, {u"年利率"_s, u"3.85"_s}}
        << Expected{{u"月供"_s, u"4688.08"_s}, {u"总利息"_s, u"687708.8"_s}};
    QTest::newRow("等额本息: 1,234,567.89, 25 years, 3.95%")
        << annuity
        << Amounts{{u"贷款额"_s, u"1,234,567.89"_s}, {u"年利率"_s, u"3.95"_s}, {u"年数"_s, u"25"_s}}
        << Expected{{u"月供"_s, u"6482.47"_s}, {u"总利息"_s, u"710173.11"_s}};

    // The first month pays P/n and the interest on P; the last P/n and the interest on P/n.
    const QString principal = u"房贷·等额本金"_s;
    QTest::newRow("等额本金: 1,000,000, 30 years, 4.9%") << principal << Amounts{}
                                                         << Expected{{u"首月月供"_s, u"6861.11"_s},
                                                                     {u"末月月供"_s, u"2789.12"_s},
                                                                     {u"总利息"_s, u"737041.67"_s}};
    QTest::newRow("等额本金: 500,000, 20 years, 4.1%")
        << principal
        << Amounts{{u"贷款额"_s, u"500000"_s}, {u"年利率"_s, u"4.1"_s}, {u"年数"_s, u"20"_s}}
        << Expected{{u"首月月供"_s, u"3791.67"_s},
                    {u"末月月供"_s, u"2090.45"_s},
                    {u"总利息"_s, u"205854.17"_s}};
    QTest::newRow("等额本金: 2,000,000, 10 years, 3.1%")
        << principal
        << Amounts{{u"贷款额"_s, u"2000000"_s}, {u"年利率"_s, u"3.1"_s}, {u"年数"_s, u"10"_s}}
        << Expected{{u"首月月供"_s, u"21833.33"_s},
                    {u"末月月供"_s, u"16709.72"_s},
                    {u"总利息"_s, u"312583.33"_s}};
    QTest::newRow("等额本金: 1,000,000, 30 years, 3.85%")
        << principal << Amounts{{u"年利率"_s, u"3.85"_s}}
        << Expected{{u"首月月供"_s, u"5986.11"_s},
                    {u"末月月供"_s, u"2786.69"_s},
                    {u"总利息"_s, u"579104.17"_s}};

    // The template's own example: (20000 − 3300 − 1000 − 5000) × 3 = 32100 at 3%, less 642 for
    // the two months before.
    const QString tax = u"个税·累计预扣"_s;
    QTest::newRow("个税: the template as it ships") << tax << Amounts{}
                                                    << Expected{{u"五险一金"_s, u"3300"_s},
                                                                {u"累计所得"_s, u"32100"_s},
                                                                {u"累计税额"_s, u"963"_s},
                                                                {u"本月预扣"_s, u"321"_s},
                                                                {u"税后到手"_s, u"16379"_s}};
    // Amounts with fen: 18,888.88 a month, insurance at 8 %, 2 %, 0.5 % and 6 % of it, 2,000 of
    // deductions, in May: (18888.88 − 3116.66 − 2000 − 5000) × 5 = 43861.1, taxed at 10 % less
    // 2520 = 1866.11; April's 35088.88 at 3 % = 1052.67 (1052.6664 rounded).
    QTest::newRow("个税: amounts with fen")
        << tax << Amounts{{u"月工资"_s, u"18888.88"_s},  {u"第几个月"_s, u"5"_s},
                          {u"养老保险"_s, u"1511.11"_s}, {u"医疗保险"_s, u"377.78"_s},
                          {u"失业保险"_s, u"94.44"_s},   {u"住房公积金"_s, u"1133.33"_s},
                          {u"专项附加扣除"_s, u"2000"_s}}
        << Expected{{u"五险一金"_s, u"3116.66"_s},
                    {u"累计所得"_s, u"43861.1"_s},
                    {u"累计税额"_s, u"1866.11"_s},
                    {u"本月预扣"_s, u"813.44"_s},
                    {u"税后到手"_s, u"14958.78"_s}};
    // December, nothing deducted but the 5,000 a month: the year's income is 12 × (salary −
    // 5000), right at a bracket's top; November's at 11/12 of it. Rate and quick deduction:
    // 36,000 3% 0; 144,000 10% 2,520; 300,000 20% 16,920; 420,000 25% 31,920; 660,000 30%
    // 52,920; 960,000 35% 85,920; above 45% 181,920.
    const struct
    {
        const char *tag;
        const char16_t *salary;
        const char16_t *yearTax;
        const char16_t *december;
    } edges[] = {
        {"36,000 at 3%", u"8000", u"1080", u"90"},
        {"144,000 at 10%", u"17000", u"11880", u"1200"},
        {"300,000 at 20%", u"30000", u"43080", u"5000"},
        {"420,000 at 25%", u"40000", u"73080", u"8750"},
        {"660,000 at 30%", u"60000", u"145080", u"16500"},
        {"960,000 at 35%", u"85000", u"250080", u"28000"},
        {"960,012 at 45%", u"85001", u"250085.4", u"28001.55"},
    };
    for (const auto &edge : edges) {
        QTest::newRow(qPrintable(u"个税: a year of "_s + QString::fromLatin1(edge.tag)))
            << tax
            << Amounts{{u"月工资"_s, QString::fromUtf16(edge.salary)},
                       {u"第几个月"_s, u"12"_s},
                       {u"养老保险"_s, u"0"_s},
                       {u"医疗保险"_s, u"0"_s},
                       {u"失业保险"_s, u"0"_s},
                       {u"住房公积金"_s, u"0"_s},
                       {u"专项附加扣除"_s, u"0"_s}}
            << Expected{{u"累计税额"_s, QString::fromUtf16(edge.yearTax)},
                        {u"本月预扣"_s, QString::fromUtf16(edge.december)}};
    }
    QTest::newRow("个税: below the allowance, no tax")
        << tax << Amounts{{u"月工资"_s, u"4000"_s}, {u"第几个月"_s, u"1"_s}}
        << Expected{{u"累计所得"_s, u"0"_s}, {u"累计税额"_s, u"0"_s}, {u"本月预扣"_s, u"0"_s}};
}

void TestTemplates::templates()
{
    QFETCH(QString, caption);
    QFETCH(Amounts, amounts);
    QFETCH(Expected, expected);

    for (const int places : {1, 2}) {
        const QHash<QString, QString> results = filledIn(caption, amounts, places);
        QVERIFY2(!results.isEmpty(),
                 qPrintable(u"a line of the template was refused at %1 places"_s.arg(places)));
        // The places in both texts, so that a failure says which.
        const auto at = [places](const QString &label, const QString &value) {
            return u"%1 at %2 places: %3"_s.arg(label).arg(places).arg(value);
        };
        for (const auto &[label, value] : expected)
            QCOMPARE(at(label, results.value(label)), at(label, value));
    }
}

QTEST_GUILESS_MAIN(TestTemplates)
#include "tst_templates.moc"
