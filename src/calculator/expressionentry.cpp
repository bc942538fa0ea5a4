// SPDX-FileCopyrightText: 2026 The Kestrum Calculator developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "expressionentry.h"

#include "appstate.h"
#include "controls.h"
#include "evaluator.h"
#include "mainwindow.h"

#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPlainTextEdit>

using namespace controls;

bool showsLastResult(const MainWindow &window, const AppState &state)
{
    const QLineEdit *box = window.expressionBox();
    return getText(box) == state.lastResult && getTextColour(box) == red;
}

void clearShownResult(MainWindow &window, const AppState &state)
{
    if (!showsLastResult(window, state))
        return;
    setText(window.expressionBox(), QString());
    setTextColour(window.expressionBox(), blue);
}

QString evaluateRounded(const MainWindow &window, const QString &expression)
{
    return evaluator::evaluateRounded(expression, window.chosenDecimalPlaces());
}

void copyAfterEvaluation(const MainWindow &window, const QString &expression, const QString &result)
{
    if (getChecked(window.copyResultBox()))
        QGuiApplication::clipboard()->setText(result);
    if (getChecked(window.copyFormulaBox()))
        QGuiApplication::clipboard()->setText(expression + u'=' + result);
}

void evaluateExpression(MainWindow &window, AppState &state)
{
    QLineEdit *box = window.expressionBox();
    if (showsLastResult(window, state)) {
        setText(box, QString()); // Enter on a shown result clears it; the colour stays red
        return;
    }
    const QString expression = getText(box);
    if (expression.isEmpty())
        return;
    const QString rounded = evaluateRounded(window, expression);
    if (rounded.isEmpty())
        return;
    state.lastResult = rounded;
    appendText(window.historyBox(), expression + u'=' + state.lastResult + QStringLiteral("\r\n"));
    if (state.autoClear == 1) {
        setText(box, QString());
        setTextColour(box, red);
        appendText(box, state.lastResult);
    } else {
        appendText(box, u'=' + state.lastResult);
        setTextColour(box, red);
    }
    copyAfterEvaluation(window, expression, state.lastResult);
}

bool onExpressionKeyDown(MainWindow &window, AppState &state, int keyCode)
{
    QLineEdit *box = window.expressionBox();
    if (keyCode >= key::digit0 && keyCode <= key::digit9) {
        clearShownResult(window, state);
        setTextColour(box, blue);
        return false;
    }
    switch (keyCode) {
    case key::enter:
        evaluateExpression(window, state);
        return true;
    case key::del:
        setText(box, QString());
        setTextColour(box, blue);
        return false;
    default:
        setTextColour(box, blue);
        return false;
    }
}

void insertLastResult(MainWindow &window, const AppState &state)
{
    setFocus(window.expressionBox());
    clearShownResult(window, state);
    appendText(window.expressionBox(), state.lastResult);
    setFocus(window.expressionBox());
}

void cacheExpression(MainWindow &window, AppState &state)
{
    setText(window.cacheBox(), getText(window.expressionBox()));
    state.cachedText = getText(window.cacheBox());
    setFocus(window.expressionBox());
}

void insertCachedText(MainWindow &window, const AppState &state)
{
    clearShownResult(window, state);
    appendText(window.expressionBox(), state.cachedText);
    setFocus(window.expressionBox());
}

void clearExpression(MainWindow &window)
{
    setText(window.expressionBox(), QString());
    setFocus(window.expressionBox());
}
