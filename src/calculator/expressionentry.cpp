// SPDX-FileCopyrightText: 2026 The Kestrum Calculator developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "expressionentry.h"

#include "accountline.h"
#include "amountcopy.h"
#include "appstate.h"
#include "controls.h"
#include "history.h"
#include "settingsview.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QKeyEvent>

using namespace controls;

namespace {

int colourOf(ExpressionEntry::State state)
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
    amountcopy::addCapitalAmountMenu(this, [this] { return controls::getText(this); });
}

void ExpressionEntry::connectTo(HistoryBox &history, QLineEdit &cacheBox,
                                const SettingsView &settings, const AppState &state)
{
    m_history = &history;
    m_cacheBox = &cacheBox;
    m_settings = &settings;
    m_appState = &state;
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
        QGuiApplication::clipboard()->setText(expression + u'=' + plainResult);
}

// Evaluates the box's text (with the history's last block above it, for a total), logs the line
// in the history and shows the result as autoClear says. The decimal places and the grouping are
// read from the settings at this moment.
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
    const std::optional<accountline::LineResult> result =
        accountline::evaluateLine(expression, m_settings->decimalPlaces(),
                                  m_settings->groupsDigits(), m_history->linesAboveNewLine());
    if (!result)
        return;
    m_lastResult = result->shown;
    m_history->logLine(expression, m_lastResult);
    if (m_appState->autoClear != 1) {
        controls::appendText(this, u'=' + m_lastResult);
        setState(State::Result);
    } else {
        controls::setText(this, QString());
        controls::appendText(this, m_lastResult);
        setState(State::ResultShown);
    }
    copyAfterEvaluation(expression, result->plain);
}

void ExpressionEntry::showResult(const QString &line, const QString &shown, const QString &plain)
{
    m_lastResult = shown;
    controls::setText(this, QString());
    controls::appendText(this, m_lastResult);
    setState(State::ResultShown);
    copyAfterEvaluation(line, plain);
}

bool ExpressionEntry::onExpressionKeyDown(int keyCode)
{
    if (keyCode >= key::digit0 && keyCode <= key::digit9) {
        clearShownResult();
        setState(State::Editing);
        return false;
    }
    switch (keyCode) {
    case key::enter:
        evaluateExpression();
        return true;
    case key::del:
        controls::setText(this, QString());
        setState(State::Editing);
        return false;
    default:
        setState(State::Editing);
        return false;
    }
}

bool ExpressionEntry::eventFilter(QObject *watched, QEvent *event)
{
    // Text committed by an input method follows the key rules of a typed key.
    if (watched == this) {
        if (const std::optional<int> code = controls::keyDownCode(*event)) {
            if (onExpressionKeyDown(*code))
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
