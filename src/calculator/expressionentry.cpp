// SPDX-FileCopyrightText: 2026 The Kestrum Calculator developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "expressionentry.h"

#include "appstate.h"
#include "capitalamount.h"
#include "controls.h"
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

namespace {

void copyAfterEvaluation(const MainWindow &window, const QString &expression, const QString &result)
{
    if (getChecked(window.copyResultBox()))
        QGuiApplication::clipboard()->setText(result);
    if (getChecked(window.copyFormulaBox()))
        QGuiApplication::clipboard()->setText(expression + u'=' + result);
}

// The history box's last block ends at its last line, or above it when that line is the empty
// one after the final line break: where the expression box logs its next line.
int lastLineAboveExpression(const QPlainTextEdit *history)
{
    const int lines = lineCount(history);
    if (lines > 0 && lineText(history, lines - 1).isEmpty())
        return lines - 2;
    return lines - 1;
}

} // namespace

accountline::LinesAbove historyLinesFrom(const MainWindow &window, int line)
{
    const QPlainTextEdit *history = window.historyBox();
    return [history, line]() mutable -> std::optional<QString> {
        if (line < 0)
            return std::nullopt;
        return lineText(history, line--);
    };
}

bool evaluateAndShow(MainWindow &window, AppState &state, EnterSource source, const QString &line,
                     const accountline::LinesAbove &linesAbove)
{
    const std::optional<accountline::LineResult> result = accountline::evaluateLine(
        line, window.chosenDecimalPlaces(), getChecked(window.groupDigitsBox()), linesAbove);
    if (!result)
        return false;
    state.lastResult = result->shown;
    QLineEdit *box = window.expressionBox();
    if (source == EnterSource::ExpressionBox) {
        appendText(window.historyBox(), line + u'=' + state.lastResult + QStringLiteral("\r\n"));
    } else {
        // After the last character of the whole text, and the caret with it, so the line break
        // that Enter inserts next lands at the end.
        appendText(window.historyBox(), u'=' + state.lastResult);
    }
    if (source == EnterSource::ExpressionBox && state.autoClear != 1) {
        appendText(box, u'=' + state.lastResult);
    } else {
        setText(box, QString());
        appendText(box, state.lastResult);
    }
    setTextColour(box, red);
    copyAfterEvaluation(window, line, result->plain);
    return true;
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
    evaluateAndShow(window, state, EnterSource::ExpressionBox, expression,
                    historyLinesFrom(window, lastLineAboveExpression(window.historyBox())));
}

void copyCapitalAmount(QWidget *box, const QString &text)
{
    const std::optional<QString> amount = accountline::lineAmount(text);
    const capitalamount::Capitals capitals =
        amount ? capitalamount::capitalsOf(*amount) : capitalamount::Capitals{};
    switch (capitals.status) {
    case capitalamount::Status::Written:
        QGuiApplication::clipboard()->setText(capitals.text);
        return;
    case capitalamount::Status::NoAmount:
        showStatus(box, QStringLiteral("没有可写成大写的金额"));
        return;
    case capitalamount::Status::OutOfRange:
        showStatus(box, QStringLiteral("金额超出范围：大写金额最多写到 9,999,999,999,999,999.99"));
        return;
    }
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
