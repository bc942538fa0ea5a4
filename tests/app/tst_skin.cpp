// SPDX-FileCopyrightText: 2026 The Kestrum Calculator developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The skins: the one named in the settings file reaches both windows at start-up, and under
// every look, on a light or a dark desktop, the edit boxes keep showing the colours the program
// keeps in them: white boxes, a red result, blue text being edited, the history box's colour.

#include "controls.h"
#include "expressionentry.h"
#include "keypadwindow.h"
#include "mainwindow.h"
#include "runningprogram.h"
#include "testfiles.h"

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScopeGuard>
#include <QTest>
#include <QToolBar>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <initializer_list>
#include <utility>

using namespace controls;
using namespace Qt::StringLiterals;

namespace {

// The history box's colour: as the settings file stores it (0x00BBGGRR), and as it is shown.
constexpr int storedGreen = 0x008000;
constexpr QColor green(0, 0x80, 0);

// The colours of the bare toolbar and of the keypad window's background.
struct Look
{
    QColor toolbar;
    QColor keypad;
};

// The program in a folder of its own, started as main() starts it, with its keypad open.
struct Fixture : RunningProgram
{
    explicit Fixture(const QString &settings)
        : RunningProgram({{testfiles::settingsName, testfiles::gb18030(settings)}})
    {}

    Look look()
    {
        QToolBar *toolbar = window().toolbar();
        const QImage bar = toolbar->grab().toImage();
        // Right of the toolbar's items, and between the keypad's first two keys.
        const QImage keypadImage = keypad().window()->grab().toImage();
        return {bar.pixelColor(bar.width() - 3, bar.height() / 2), keypadImage.pixelColor(42, 15)};
    }
};

QString settingsWithSkin(const QString &skinFile)
{
    return u"[显示键盘]\r\n显示键盘=1\r\n[字体设置]\r\n文字大小=14\r\n文字颜色=%1\r\n"
           u"[皮肤文件]\r\n皮肤文件=%2\r\n"_s.arg(storedGreen)
               .arg(skinFile);
}

// How many pixels of the widget as drawn have nearly this colour.
int pixelsOfColour(QWidget *widget, const QColor &wanted)
{
    const QImage image = widget->grab().toImage();
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            if (std::abs(c.red() - wanted.red()) < 40 &&
                std::abs(c.green() - wanted.green()) < 40 &&
                std::abs(c.blue() - wanted.blue()) < 40)
                ++count;
        }
    return count;
}

// WCAG's relative luminance and contrast ratio.
double luminance(const QColor &c)
{
    const auto linear = [](double v) {
        return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(c.redF()) + 0.7152 * linear(c.greenF()) + 0.0722 * linear(c.blueF());
}

double contrast(const QColor &a, const QColor &b)
{
    const double la = luminance(a);
    const double lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// The box as drawn: its ground (a pixel inside its frame, left of any text's end) and the pixel
// of its text that stands out most from the ground, which is a glyph's own colour.
std::pair<QColor, QColor> groundAndText(QWidget *box)
{
    const QImage image = box->grab().toImage();
    const QColor ground = image.pixelColor(image.width() - 4, image.height() / 2);
    QColor text = ground;
    for (int y = 2; y < image.height() - 2; ++y)
        for (int x = 2; x < image.width() - 2; ++x) {
            const QColor c = image.pixelColor(x, y);
            if (contrast(c, ground) > contrast(text, ground))
                text = c;
        }
    return {ground, text};
}

bool isBluish(const QColor &c)
{
    return c.blue() > c.red() + 25;
}

bool isGrey(const QColor &c)
{
    const int spread =
        std::max({c.red(), c.green(), c.blue()}) - std::min({c.red(), c.green(), c.blue()});
    return spread < 16;
}

} // namespace

class TestSkin : public QObject
{
    Q_OBJECT

    Look m_platformLook;

private Q_SLOTS:
    void initTestCase()
    {
        Q_INIT_RESOURCE(kestrum);
        setUpApplicationLook();
        Fixture plain(u"[显示键盘]\r\n显示键盘=1\r\n"_s);
        m_platformLook = plain.look();
    }

    void skin_data()
    {
        QTest::addColumn<QString>("skinFile");
        QTest::addColumn<QString>("look");
        QTest::newRow("无: the platform's look") << u"无"_s << u"platform"_s;
        QTest::newRow("蓝") << u"qq2008.she"_s << u"blue"_s;
        QTest::newRow("银") << u"skinh.she"_s << u"silver"_s;
        QTest::newRow("暗") << u"dark.she"_s << u"dark"_s;
        QTest::newRow("no skin item yet") << QString() << u"platform"_s;
        QTest::newRow("unknown skin file") << u"other.she"_s << u"platform"_s;
    }

    void skin()
    {
        QFETCH(QString, skinFile);
        QFETCH(QString, look);
        const QPalette desktop = QApplication::palette();
        const auto plainAgain = qScopeGuard([desktop] {
            qApp->setStyleSheet(QString());
            QApplication::setPalette(desktop);
        });
        Fixture f(settingsWithSkin(skinFile));
        QVERIFY(f.keypad().window());

        const Look shown = f.look();
        if (look == u"dark") {
            darkLook(f, shown);
            return;
        }
        if (look == u"platform") {
            QCOMPARE(shown.toolbar, m_platformLook.toolbar);
            QCOMPARE(shown.keypad, m_platformLook.keypad);
        } else {
            QVERIFY(shown.toolbar != m_platformLook.toolbar);
            QVERIFY(shown.keypad != m_platformLook.keypad);
            const bool blue = look == u"blue";
            QVERIFY2((blue ? isBluish(shown.toolbar) : isGrey(shown.toolbar)),
                     qPrintable(shown.toolbar.name()));
            QVERIFY2((blue ? isBluish(shown.keypad) : isGrey(shown.keypad)),
                     qPrintable(shown.keypad.name()));
        }

        // The history box keeps the font and colour loaded from the settings file.
        QPlainTextEdit *history = f.window().historyBox();
        QCOMPARE(getFontSize(history), 14);
        QCOMPARE(getTextColour(history), green);
        setText(history, u"1+1=2"_s);
        QVERIFY(pixelsOfColour(history, green) > 10);

        // A result is drawn in red, and the next digit starts a new expression in blue.
        QLineEdit *box = f.window().expressionBox();
        QVERIFY(pixelsOfColour(box, red) == 0);
        QTest::keyClicks(box, u"10/4"_s);
        QTest::keyClick(box, Qt::Key_Return);
        QCOMPARE(getTextColour(box), red);
        QVERIFY(pixelsOfColour(box, red) > 10);
        QTest::keyClicks(box, u"7"_s);
        QCOMPARE(getTextColour(box), blue);
        QCOMPARE(pixelsOfColour(box, red), 0);
        QVERIFY(pixelsOfColour(box, blue) > 10);
    }

    // Under 暗 the windows, the keypad and every box are dark, on a light desktop too; a result
    // and text being edited read at 4.5:1 or more against the box, in a red and a blue; the
    // boxes keep their designed colours for the settings file.
    void darkLook(Fixture &f, const Look &shown)
    {
        QVERIFY2(luminance(shown.toolbar) < 0.05, qPrintable(shown.toolbar.name()));
        QVERIFY2(luminance(shown.keypad) < 0.05, qPrintable(shown.keypad.name()));
        MainWindow &window = f.window();
        for (QWidget *box : std::initializer_list<QWidget *>{
                 window.expressionBox(), window.historyBox(), window.helpBox(),
                 window.expressionBox()->cacheBox(), f.keypad().window()->keypadBox()}) {
            const QColor ground = box->grab().toImage().pixelColor(box->width() / 2, 4);
            QVERIFY2(luminance(ground) < 0.05, qPrintable(box->objectName() + ground.name()));
        }

        QPlainTextEdit *history = window.historyBox();
        QCOMPARE(getTextColour(history), green);
        setText(history, u"1+1=2"_s);
        QVERIFY(pixelsOfColour(history, green) > 10);

        QLineEdit *box = window.expressionBox();
        QTest::keyClicks(box, u"10/4"_s);
        QTest::keyClick(box, Qt::Key_Return);
        QCOMPARE(getTextColour(box), red);
        const auto [ground, result] = groundAndText(box);
        QVERIFY2(contrast(result, ground) >= 4.5, qPrintable(result.name() + ground.name()));
        QVERIFY2(result.red() > result.green() + 80 && result.red() > result.blue() + 80,
                 qPrintable(result.name()));
        QTest::keyClicks(box, u"7"_s);
        QCOMPARE(getTextColour(box), blue);
        const auto [ground2, editing] = groundAndText(box);
        QVERIFY2(contrast(editing, ground2) >= 4.5, qPrintable(editing.name()));
        QVERIFY2(isBluish(editing), qPrintable(editing.name()));
        // A selection stands out from the box.
        box->selectAll();
        const QColor selected = groundAndText(box).second;
        QVERIFY2(contrast(selected, ground2) >= 3, qPrintable(selected.name()));
    }

    void designedColoursOnADarkDesktop_data()
    {
        QTest::addColumn<QString>("skinFile");
        QTest::newRow("无") << u"无"_s;
        QTest::newRow("蓝") << u"qq2008.she"_s;
        QTest::newRow("银") << u"skinh.she"_s;
    }

    // A dark desktop palette (white text on black boxes) reaches neither the edit boxes, which
    // stay white with their designed text colours, nor a skin's check marks.
    void designedColoursOnADarkDesktop()
    {
        QFETCH(QString, skinFile);
        const QPalette desktop = QApplication::palette();
        const auto lightAgain = qScopeGuard([desktop] {
            qApp->setStyleSheet(QString());
            QApplication::setPalette(desktop);
        });
        QApplication::setPalette(QPalette(QColor(0x32, 0x32, 0x32)));
        Fixture f(settingsWithSkin(skinFile));
        MainWindow &window = f.window();
        KeypadWindow *keypad = f.keypad().window();
        QVERIFY(keypad);

        const std::pair<QWidget *, QColor> boxes[] = {
            {window.expressionBox(), black},
            {window.historyBox(), green},
            {window.expressionBox()->cacheBox(), blue},
            {window.helpBox(), black},
            {keypad->keypadBox(), black},
        };
        for (const auto &[box, textColour] : boxes) {
            box->ensurePolished();
            QCOMPARE(box->palette().color(QPalette::Base), QColor(Qt::white));
            QCOMPARE(getTextColour(box), textColour);
        }
        // A check mark is drawn in the text colour on the base colour.
        const QList<QCheckBox *> checkBoxes =
            window.findChildren<QCheckBox *>() + keypad->findChildren<QCheckBox *>();
        for (QCheckBox *checkBox : checkBoxes) {
            checkBox->ensurePolished();
            const QPalette palette = checkBox->palette();
            const int contrast = std::abs(palette.color(QPalette::Base).lightness() -
                                          palette.color(QPalette::Text).lightness());
            QVERIFY2(contrast > 100, qPrintable(checkBox->objectName()));
        }
    }
};

QTEST_MAIN(TestSkin)
#include "tst_skin.moc"
