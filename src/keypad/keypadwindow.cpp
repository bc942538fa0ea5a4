// SPDX-FileCopyrightText: 2026 The Kestrum Calculator developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "keypadwindow.h"

#include "controls.h"
#include "controltable.h"
#include "textboxes.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QFontMetrics>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>

namespace {

using controltable::ClickFocus;
using controltable::Kind;
using controltable::onWindow;
using Controls = KeypadWindowControls;

template <auto member>
constexpr controltable::Make<Controls> keep = controltable::keep<Controls, member>;
constexpr controltable::Make<Controls> unkept = nullptr;

constexpr controltable::Row<Controls> controlTable[] = {
    {u"消除键", unkept, Kind::Button, onWindow, u"←", 6, 6, 32, 24, {16}},
    {u"正括号键", unkept, Kind::Button, onWindow, u"(", 46, 6, 32, 24, {16}},
    {u"反括号键", unkept, Kind::Button, onWindow, u")", 86, 6, 32, 24, {16}},
    {u"乘法键", unkept, Kind::Button, onWindow, u"×", 126, 6, 32, 24, {16}},
    {u"按键7", unkept, Kind::Button, onWindow, u"7", 6, 38, 32, 24, {16}},
    {u"按键8", unkept, Kind::Button, onWindow, u"8", 46, 38, 32, 24, {16}},
    {u"按键9", unkept, Kind::Button, onWindow, u"9", 86, 38, 32, 24, {16}},
    {u"除法键", unkept, Kind::Button, onWindow, u"/", 126, 38, 32, 24, {16}},
    {u"按键4", unkept, Kind::Button, onWindow, u"4", 6, 70, 32, 24, {16}},
    {u"按键5", unkept, Kind::Button, onWindow, u"5", 46, 70, 32, 24, {16}},
    {u"按键6", unkept, Kind::Button, onWindow, u"6", 86, 70, 32, 24, {16}},
    {u"加法键", unkept, Kind::Button, onWindow, u"+", 126, 70, 32, 24, {16}},
    {u"按键1", unkept, Kind::Button, onWindow, u"1", 6, 102, 32, 24, {16}},
    {u"按键2", unkept, Kind::Button, onWindow, u"2", 46, 102, 32, 24, {19}},
    {u"按键3", unkept, Kind::Button, onWindow, u"3", 86, 102, 32, 24, {16}},
    {u"减法键", unkept, Kind::Button, onWindow, u"-", 126, 102, 32, 24, {16}},
    {u"按键0", unkept, Kind::Button, onWindow, u"0", 6, 134, 32, 24, {16}},
    {u"按键小数点", unkept, Kind::Button, onWindow, u".", 46, 134, 32, 24, {16}},
    {u"选择框1", keep<&Controls::routingBox>, Kind::CheckBox, onWindow, u"↓", 88, 136, 32, 24},
    {u"等号键", unkept, Kind::Button, onWindow, u"=", 126, 134, 32, 24, {16}},
    {u"按钮1", unkept, Kind::Rule, onWindow, u"", -10, 163, 190, 3}, // between the keys and the box
    {u"编辑框1",
     keep<&Controls::keypadBox>,
     Kind::LineEdit,
     onWindow,
     u"",
     9,
     172,
     103,
     24,
     {14},
     u"小键盘输入框"},
    {u"清除键", unkept, Kind::Button, onWindow, u"C", 126, 172, 32, 24, {14}},
    {u"倒数键", unkept, Kind::Button, onWindow, u"1/x", 6, 202, 32, 24, {14}},
    {u"上结果键", unkept, Kind::Button, onWindow, u"上结果", 86, 202, 72, 24, {12}},
    {u"sin键", unkept, Kind::Button, onWindow, u"sin", 6, 234, 32, 24, {14}},
    {u"cos键", unkept, Kind::Button, onWindow, u"cos", 46, 234, 32, 24, {14}},
    {u"tan键", unkept, Kind::Button, onWindow, u"tan", 86, 234, 32, 24, {14}},
    {u"cot键", unkept, Kind::Button, onWindow, u"cot", 126, 234, 32, 24, {14}},
    {u"开方键", unkept, Kind::Button, onWindow, u"开方", 6, 267, 32, 24, {12}},
    {u"乘方键", unkept, Kind::Button, onWindow, u"^2", 46, 267, 32, 24, {14}},
    {u"立方键", unkept, Kind::Button, onWindow, u"^3", 86, 267, 32, 24, {14}},
    {u"次方键", unkept, Kind::Button, onWindow, u"^", 126, 267, 32, 24, {14}},
};

// A starting place only: once the window is open, Keypad moves it to the main window's right edge.
constexpr int designedLeft = 50;
constexpr int designedTop = 50;
// The size includes the frame. The rightmost keys end at 126 + 32 = 158 and the lowest at 267 + 24
// = 291, which leaves 14 and 39 pixels for the frame and margins.
constexpr int designedWidth = 172;
constexpr int designedHeight = 330;

// The width the box's text has room for: inside its frame and the edit's own margin of 2 on
// each side, with the caret's pixel.
int textRoom(const QLineEdit *box)
{
    const int frame = box->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, box);
    return box->width() - 2 * frame - 2 * 2 - 1;
}

bool fits(const QFont &font, const QString &text, int room)
{
    return QFontMetrics(font).horizontalAdvance(text) <= room;
}

} // namespace

KeypadWindow::KeypadWindow(QWidget *owner) : QWidget(owner, Qt::Tool)
{
    // A close through the frame destroys the window, as closing it from the toolbar does.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("小键盘"));
    const QList<QWidget *> built =
        controltable::build(controlTable, this, m_controls, ClickFocus::Leave);
    for (qsizetype i = 0; i < built.size(); ++i) {
        if (controlTable[i].kind == Kind::Button)
            m_controls.keys.insert(controltable::text(controlTable[i].name),
                                   static_cast<QPushButton *>(built[i]));
    }
    m_keypadBoxFont = keypadBox()->font();
    connect(keypadBox(), &QLineEdit::textChanged, this, &KeypadWindow::fitKeypadBoxText);
    // Until the frame is known the client area stands in for the outer bounds.
    move(designedLeft, designedTop);
    resize(designedWidth, designedHeight);
}

// The box is narrow (a result such as 7424468477.98 is wider than it at the designed size): a
// text that does not fit is drawn smaller, as far as it stays legible, so that it shows whole.
// The designed size returns with a text that fits it.
void KeypadWindow::fitKeypadBoxText()
{
    constexpr int smallestPixels = 8;
    QLineEdit *box = keypadBox();
    const int room = textRoom(box);
    const QString text = box->text();
    QFont font = m_keypadBoxFont;
    for (int pixels = font.pixelSize(); pixels > smallestPixels && !fits(font, text, room);)
        font.setPixelSize(--pixels);
    box->setFont(font);
}

void KeypadWindow::showResultStart()
{
    QLineEdit *box = keypadBox();
    if (!fits(box->font(), box->text(), textRoom(box)))
        box->setCursorPosition(0);
}

void KeypadWindow::open()
{
    controls::openWindow(this, designedWidth, designedHeight);
}

QLineEdit *KeypadWindow::keypadBox() const
{
    return m_controls.keypadBox;
}

QCheckBox *KeypadWindow::routingBox() const
{
    return m_controls.routingBox;
}

QPushButton *KeypadWindow::key(const QString &storedName) const
{
    return m_controls.keys.value(storedName);
}

void KeypadWindow::moveEvent(QMoveEvent *event)
{
    QWidget::moveEvent(event);
    // Moves made by the program are reported like the user's, and the snap after opening depends
    // on that.
    Q_EMIT moved();
}
