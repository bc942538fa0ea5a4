// SPDX-FileCopyrightText: 2026 The Kestrum Calculator developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "keypad.h"

#include "amounts.h"
#include "controls.h"
#include "controltable.h"
#include "docking.h"
#include "keypadwindow.h"
#include "numbertext.h"
#include "settings.h"

#include <QCheckBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>

using namespace controls;
using controltable::text;
using keypadfunctions::FunctionKey;

namespace {

// Turns clicks on the keypad's buttons into typed text, edits, function results and a two-step
// power, and keeps the keypad window docked to the main window's right edge. toggleKeypad creates
// the window, connects its buttons through the two tables below and then places it. Handlers that
// touch the keypad box use m_window unchecked, so they need an open window. The power spans
// several calls: powerKey stores the base and sets powerPending, and "=" or Enter finishes it.
// Moves of either window end in snapKeypad, which decides whether the two count as docked.
enum class Family
{
    Entry,   // starts a new expression in place of a shown result
    Operator // continues from a shown result
};

struct TypingKey
{
    // Must match a name in the window's control table exactly: key() returns null for an unknown
    // name, and that button would stay unconnected.
    const char16_t *name; // stored name of the button
    Family family;
    // May differ from the caption: the multiplication key shows × but types *.
    const char16_t *text; // typed text
};

constexpr TypingKey typingKeys[] = {
    {u"按键0", Family::Entry, u"0"},      {u"按键1", Family::Entry, u"1"},
    {u"按键2", Family::Entry, u"2"},      {u"按键3", Family::Entry, u"3"},
    {u"按键4", Family::Entry, u"4"},      {u"按键5", Family::Entry, u"5"},
    {u"按键6", Family::Entry, u"6"},      {u"按键7", Family::Entry, u"7"},
    {u"按键8", Family::Entry, u"8"},      {u"按键9", Family::Entry, u"9"},
    {u"按键小数点", Family::Entry, u"."}, {u"正括号键", Family::Entry, u"("},
    {u"反括号键", Family::Entry, u")"},   {u"加法键", Family::Operator, u"+"},
    {u"减法键", Family::Operator, u"-"},  {u"乘法键", Family::Operator, u"*"},
    {u"除法键", Family::Operator, u"/"},
};

struct FunctionKeyRow
{
    const char16_t *name;
    FunctionKey key;
};

constexpr FunctionKeyRow functionKeys[] = {
    {u"乘方键", FunctionKey::Square},     {u"立方键", FunctionKey::Cube},
    {u"开方键", FunctionKey::SquareRoot}, {u"sin键", FunctionKey::Sine},
    {u"cos键", FunctionKey::Cosine},      {u"tan键", FunctionKey::Tangent},
    {u"cot键", FunctionKey::Cotangent},   {u"倒数键", FunctionKey::Reciprocal},
};

constexpr int reactivationDelayMs = 100;

// The keypad box's text as the function and power keys read it: a number pasted as a result
// is shown ("2,469,134", "￥1,000") in plain digits, anything else as it stands.
QString keypadNumberText(const QLineEdit *box)
{
    const QString text = getText(box);
    return amounts::plainNumber(text).value_or(text);
}

} // namespace

Keypad::Keypad(QWidget &mainWindow, QLineEdit &expressionBox, Settings &settings)
    : m_mainWindow(mainWindow), m_expressionBox(expressionBox), m_settings(settings)
{
    // Each start() restarts the delay, so several clicks in quick succession lead to one retry,
    // 100 ms after the last.
    m_reactivation.setSingleShot(true);
    m_reactivation.setInterval(reactivationDelayMs);
    connect(&m_reactivation, &QTimer::timeout, this, [this] {
        if (!m_mainWindow.isActiveWindow())
            setFocus(&m_expressionBox);
    });
}

Keypad::~Keypad()
{
    // The window is a child of the main window and can also delete itself when closed. The
    // QPointer is null once it is gone, so this deletes it at most once.
    delete m_window.data();
}

bool Keypad::windowExists() const
{
    return controls::windowExists(m_window);
}

void Keypad::destroyWindow()
{
    controls::destroyWindow(m_window);
}

void Keypad::toggleKeypad()
{
    if (windowExists()) {
        destroyWindow();
        m_settings.setKeypadShown(0);
        focusExpressionBox();
        return;
    }
    m_window = new KeypadWindow(&m_mainWindow);
    // Connected before the window is placed, because onKeypadCreated relies on this handler to
    // snap the last pixel and mark the keypad docked.
    connect(m_window, &KeypadWindow::moved, this, &Keypad::onKeypadMoved);
    m_window->keypadBox()->installEventFilter(this);
    connectKeys();
    m_window->open();
    onKeypadCreated();
    m_settings.setKeypadShown(1);
}

void Keypad::connectKeys()
{
    for (const TypingKey &row : typingKeys) {
        // Captured by value below, since the lambda runs long after this loop has ended.
        const QString typed = text(row.text);
        QPushButton *button = m_window->key(text(row.name));
        if (row.family == Family::Entry)
            connect(button, &QPushButton::clicked, this, [this, typed] { typeEntryKey(typed); });
        else
            connect(button, &QPushButton::clicked, this, [this, typed] { typeOperatorKey(typed); });
    }
    for (const FunctionKeyRow &row : functionKeys) {
        const FunctionKey function = row.key;
        connect(m_window->key(text(row.name)), &QPushButton::clicked, this,
                [this, function] { functionKey(function); });
    }
    connect(m_window->key(QStringLiteral("次方键")), &QPushButton::clicked, this,
            &Keypad::powerKey);
    connect(m_window->key(QStringLiteral("消除键")), &QPushButton::clicked, this,
            &Keypad::backspaceKey);
    connect(m_window->key(QStringLiteral("清除键")), &QPushButton::clicked, this,
            &Keypad::clearKey);
    connect(m_window->key(QStringLiteral("上结果键")), &QPushButton::clicked, this,
            &Keypad::resultUpKey);
    connect(m_window->key(QStringLiteral("等号键")), &QPushButton::clicked, this,
            &Keypad::equalsKey);
}

void Keypad::onKeypadCreated()
{
    if (!windowExists())
        return;
    Bounds main = getBounds(&m_mainWindow);
    moveControl(m_window, docking::dockPosition(main.left, main.top, main.width).left, {});
    main = getBounds(&m_mainWindow);
    moveControl(m_window, {}, main.top);
    // One pixel past the edge, so that the keypad's own move handler snaps it onto the edge.
    main = getBounds(&m_mainWindow);
    // With the main window at left 100 and 800 wide, this gives 901. The move handler then sees a
    // distance of 1, moves the keypad to 900 and sets docked.
    const docking::Position past = docking::dockPosition(main.left, main.top, main.width, 1);
    moveControl(m_window, past.left, past.top);
    // A base stored before an earlier window was closed must not be picked up by the first "=" in
    // this one.
    m_status.powerPending = false;
    focusKeypadBox();
}

void Keypad::snapKeypad()
{
    // Before the keypad has been opened, or after it was closed, there is nothing to snap.
    if (!windowExists())
        return;
    const Bounds main = getBounds(&m_mainWindow);
    // Only the horizontal distance counts, on either side of the edge. For an edge at 900, left
    // positions 885 to 915 snap, and the keypad's top is then levelled too, however far off it
    // was.
    const double d = docking::edgeDistance(getBounds(m_window).left, main.left, main.width);
    if (!docking::withinSnap(d)) {
        m_status.docked = false;
        return;
    }
    const Bounds again = getBounds(&m_mainWindow);
    const docking::Position dock = docking::dockPosition(again.left, again.top, again.width);
    moveControl(m_window, dock.left, dock.top);
    m_status.docked = true;
}

void Keypad::onKeypadMoved()
{
    snapKeypad();
    if (!windowExists())
        return;
    // Measured again after the snap, because the window may not stand where it was asked to. At 8
    // pixels off it is within the snap distance but beyond the hold distance of 5, so it does not
    // count as docked.
    const Bounds main = getBounds(&m_mainWindow);
    if (!docking::withinHold(
            docking::edgeDistance(getBounds(m_window).left, main.left, main.width)))
        m_status.docked = false;
}

void Keypad::onMainWindowMoved()
{
    // A docked keypad is carried along first: after a jump of 300 pixels the distance is far
    // outside the snap range, and snapKeypad alone would undock it. An undocked keypad stays put
    // unless the main window has come close enough to snap it.
    if (m_status.docked) {
        if (!windowExists())
            return;
        const Bounds main = getBounds(&m_mainWindow);
        const docking::Position past = docking::dockPosition(main.left, main.top, main.width, 1);
        moveControl(m_window, past.left, past.top);
    }
    snapKeypad();
}

void Keypad::typeEntryKey(const QString &typed)
{
    if (getChecked(m_window->routingBox())) {
        appendText(m_window->keypadBox(), typed);
        return;
    }
    Q_EMIT entryKeyTyped(typed);
}

void Keypad::typeOperatorKey(const QString &typed)
{
    // While the box is ticked, operators and entry keys act alike; the difference between them
    // matters only to the receivers of the two signals.
    if (getChecked(m_window->routingBox())) {
        appendText(m_window->keypadBox(), typed);
        return;
    }
    Q_EMIT operatorKeyTyped(typed);
}

void Keypad::backspaceKey()
{
    focusExpressionBox();
    // Sent to the box itself: the focus change that setFocus asks for has not happened yet.
    pressBackspace(&m_expressionBox);
}

void Keypad::clearKey()
{
    // Leaves powerPending and the base alone, so after "^" this clears just the exponent typed so
    // far.
    setText(m_window->keypadBox(), QString());
    focusKeypadBox();
}

void Keypad::resultUpKey()
{
    // Unticked so that the next typed keys go on in the expression. The keypad box keeps its text.
    setChecked(m_window->routingBox(), false);
    const QString typed = getText(m_window->keypadBox());
    appendText(&m_expressionBox, typed);
    focusExpressionBox();
}

void Keypad::equalsKey()
{
    if (getText(&m_expressionBox).isEmpty())
        return;
    if (m_status.powerPending)
        completePower();
    else
        Q_EMIT evaluationRequested();
}

void Keypad::functionKey(FunctionKey function)
{
    QLineEdit *box = m_window->keypadBox();
    const QString input = keypadNumberText(box);
    // A refused text leaves the box untouched. This includes the zero-divisor message of an
    // earlier key, which contains characters outside the pattern.
    if (!keypadfunctions::passesInputCheck(input, keypadfunctions::InputPattern::Function))
        return;
    const keypadfunctions::Shown shown =
        keypadfunctions::functionText(function, input, m_settings.decimalPlaces());
    if (!shown.value) {
        setText(box, shown.text);
        return;
    }
    setText(box, QString());
    appendText(box, shown.text);
    // Has to follow the new text: textChanged has by then refitted the font, and the caret goes to
    // the start only if the text is still too wide at that size.
    m_window->showResultStart();
    focusKeypadBox();
}

void Keypad::powerKey()
{
    QLineEdit *box = m_window->keypadBox();
    const QString input = keypadNumberText(box);
    if (!keypadfunctions::passesInputCheck(input, keypadfunctions::InputPattern::Power))
        return;
    // Pressing "^" again while a power is pending replaces the base with the number now in the
    // box.
    m_status.powerBase = numbertext::textToNumber(input);
    setText(box, QString());
    m_status.powerPending = true;
    focusKeypadBox();
}

void Keypad::completePower()
{
    QLineEdit *box = m_window->keypadBox();
    // For 2, "^", 10 the stored base is 2 and the exponent read here is 10, giving 1024. The
    // decimal places setting is not applied, unlike for the function keys.
    m_status.powerExponent = numbertext::textToNumber(keypadNumberText(box));
    m_status.powerPending = false;
    setText(box, QString());
    appendText(box, keypadfunctions::powerText(m_status.powerBase, m_status.powerExponent));
    m_window->showResultStart();
    focusKeypadBox();
}

bool Keypad::onKeypadBoxKeyDown(QKeyCombination key)
{
    if (!isEnterKey(key))
        return false;
    // Without a pending power or an exponent, Enter is not swallowed and reaches the box as usual.
    if (getText(m_window->keypadBox()).isEmpty() || !m_status.powerPending)
        return false;
    completePower();
    return true;
}

bool Keypad::eventFilter(QObject *watched, QEvent *event)
{
    // The type is tested first because the cast to QKeyEvent is valid only for key events.
    // m_window is null once the window is destroyed.
    if (event->type() == QEvent::KeyPress && m_window && watched == m_window->keypadBox())
        return onKeypadBoxKeyDown(static_cast<QKeyEvent *>(event)->keyCombination());
    return QObject::eventFilter(watched, event);
}

void Keypad::focusExpressionBox()
{
    setFocus(&m_expressionBox);
    m_reactivation.start();
}

void Keypad::focusKeypadBox()
{
    // A retry still waiting from focusExpressionBox would otherwise take the focus back to the
    // expression box within 100 ms.
    m_reactivation.stop();
    setFocus(m_window->keypadBox());
}
