// SPDX-FileCopyrightText: 2026 The Kestrum Calculator developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "expressionentry.h"

#include "accountline.h"
#include "amountcopy.h"
#include "controls.h"
#include "history.h"
#include "notebook.h"
#include "refusaltext.h"
#include "settings.h"
#include "shownresult.h"

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMenu>

#include <utility>

using namespace controls;

namespace {

QColor colourOf(ExpressionEntry::State state)
{
    switch (state) {
    case ExpressionEntry::State::Designed:
        return black;
    case ExpressionEntry::State::ResultShown:
    case ExpressionEntry::State::Result:
        return red;
    case ExpressionEntry::State::Editing:
        break;
    }
    return blue;
}

bool isModifierKey(const QKeyEvent &event)
{
    switch (event.key()) {
    case Qt::Key_Shift:
    case Qt::Key_Control:
    case Qt::Key_Alt:
    case Qt::Key_AltGr:
    case Qt::Key_Meta:
        return true;
    default:
        return false;
    }
}

// The text a key press, an input method or a paste key puts into the box.
QString typedText(const QEvent &event)
{
    if (event.type() == QEvent::InputMethod)
        return static_cast<const QInputMethodEvent &>(event).commitString();
    if (event.type() != QEvent::KeyPress)
        return {};
    const auto &key = static_cast<const QKeyEvent &>(event);
    if (key.matches(QKeySequence::Paste))
        return QGuiApplication::clipboard()->text();
    return key.text();
}

} // namespace

ExpressionEntry::ExpressionEntry(QWidget *parent) : LineBox(parent)
{
    installEventFilter(this);
    // Any change of the text, by the user or by code, ends the result shown alone; the colour
    // stays until the next key.
    connect(this, &QLineEdit::textChanged, this, [this] {
        if (m_state == State::ResultShown)
            m_state = State::Result;
    });
    // The menu's Paste follows the same rule as a paste key.
    amountcopy::addCapitalAmountMenu(
        this, [this](QPoint) { return controls::getText(this); },
        [this](QMenu *menu) {
            if (QAction *action =
                    amountcopy::standardAction(menu, u"edit-paste", QKeySequence::Paste)) {
                action->disconnect();
                connect(action, &QAction::triggered, this, [this] {
                    startNewExpressionFor(QGuiApplication::clipboard()->text());
                    paste();
                });
            }
        });
}

void ExpressionEntry::startNewExpressionFor(const QString &typed)
{
    // Digits keep their own rules: the digit row starts anew (the key code says so), while the
    // numeric keypad's digits and committed digits continue the result.
    const QString start = typed.trimmed();
    if (start.isEmpty() || start.front().isDigit())
        return;
    if (showsLastResult() && shownresult::startsNewExpression(start))
        clearShownResult();
}

void ExpressionEntry::connectTo(HistoryBox &history, QLineEdit &cacheBox, const Settings &settings)
{
    m_history = &history;
    m_cacheBox = &cacheBox;
    m_settings = &settings;
    controls::setTextColour(m_cacheBox, blue);
}

void ExpressionEntry::setState(State state)
{
    m_state = state;
    controls::setTextColour(this, colourOf(state));
}

void ExpressionEntry::clearShownResult()
{
    if (!showsLastResult())
        return;
    controls::setText(this, QString());
    setState(State::Editing);
}

void ExpressionEntry::copyAfterEvaluation(const QString &expression,
                                          const QString &plainResult) const
{
    if (m_settings->copiesResult())
        QGuiApplication::clipboard()->setText(plainResult);
    if (m_settings->copiesFormula())
        QGuiApplication::clipboard()->setText(notebook::withoutResult(expression) + u'=' +
                                              plainResult);
}

// Evaluates the box's text (with the history's lines above it, for a total or a name, and the
// last result as ans), logs the line in the history and shows the result as autoClear says. The
// decimal places and the grouping are read from the settings at this moment. A refused line
// stays as it is, and a short note under the box says why.
void ExpressionEntry::evaluateExpression()
{
    if (showsLastResult()) {
        controls::setText(this,
                          QString()); // Enter on a shown result clears it; the colour stays red
        return;
    }
    const QString expression = controls::getText(this);
    if (expression.isEmpty())
        return;
    notebook::Above above = m_history->aboveNewLine();
    if (!m_lastResult.isEmpty())
        above.ans = accountline::lineResult(u'=' + m_lastResult);
    const notebook::LineEvaluation result = notebook::evaluateLine(
        expression, above, {m_settings->decimalPlaces(), m_settings->groupsDigits()});
    if (!result.ok()) {
        controls::showStatus(this, refusaltext::of(result.outcome));
        return;
    }
    m_lastResult = result.shown;
    m_history->logLine(notebook::withResult(expression, m_lastResult));
    if (!m_settings->autoClears()) {
        controls::appendText(this, u'=' + m_lastResult);
        setState(State::Result);
    } else {
        controls::setText(this, QString());
        controls::appendText(this, m_lastResult);
        setState(State::ResultShown);
    }
    copyAfterEvaluation(expression, result.outcome.text);
}

void ExpressionEntry::historyCleared()
{
    m_undoesClear = true;
}

void ExpressionEntry::showResult(const QString &line, const QString &shown, const QString &plain)
{
    m_lastResult = shown;
    controls::setText(this, QString());
    controls::appendText(this, m_lastResult);
    setState(State::ResultShown);
    copyAfterEvaluation(line, plain);
}

bool ExpressionEntry::onExpressionKeyDown(QKeyCombination key)
{
    if (isDigitRowKey(key)) {
        clearShownResult();
        setState(State::Editing);
        return false;
    }
    if (isEnterKey(key)) {
        evaluateExpression();
        return true;
    }
    // Delete empties the box as an edit of its own, so that Ctrl+Z brings the text back.
    if (key.key() == Qt::Key_Delete && !controls::getText(this).isEmpty()) {
        selectAll();
        insert(QString());
    }
    setState(State::Editing);
    return false;
}

bool ExpressionEntry::eventFilter(QObject *watched, QEvent *event)
{
    // Text committed by an input method follows the key rules of a typed key.
    if (watched == this) {
        // Shift, Ctrl and Alt alone change nothing yet: the key they go with decides, so that
        // a shifted "(" or Ctrl+V after a result can still start a new expression.
        if (event->type() == QEvent::KeyPress && isModifierKey(*static_cast<QKeyEvent *>(event)))
            return false;
        if (event->type() == QEvent::KeyPress && std::exchange(m_undoesClear, false) &&
            static_cast<QKeyEvent *>(event)->matches(QKeySequence::Undo)) {
            m_history->undo();
            return true;
        }
        startNewExpressionFor(typedText(*event));
        if (const std::optional<QKeyCombination> key = controls::keyDown(*event)) {
            if (onExpressionKeyDown(*key))
                return true;
            if (event->type() == QEvent::KeyPress)
                return amountcopy::copyPlainDigits(this, *static_cast<QKeyEvent *>(event));
            return false;
        }
    }
    return LineBox::eventFilter(watched, event);
}

void ExpressionEntry::insertLastResult()
{
    controls::setFocus(this);
    clearShownResult();
    controls::appendText(this, m_lastResult);
    controls::setFocus(this);
}

void ExpressionEntry::cacheExpression()
{
    controls::setText(m_cacheBox, controls::getText(this));
    m_cachedText = controls::getText(m_cacheBox);
    controls::setFocus(this);
}

void ExpressionEntry::insertCachedText()
{
    clearShownResult();
    controls::appendText(this, m_cachedText);
    controls::setFocus(this);
}

void ExpressionEntry::clearExpression()
{
    controls::setText(this, QString());
    controls::setFocus(this);
}

void ExpressionEntry::typeEntryText(const QString &text)
{
    clearShownResult();
    controls::replaceSelection(this, text);
}

void ExpressionEntry::typeOperatorText(const QString &text)
{
    setState(State::Editing);
    controls::replaceSelection(this, text);
}
