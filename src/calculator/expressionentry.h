// SPDX-FileCopyrightText: 2026 The Kestrum Calculator developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "textboxes.h"

#include <QKeyCombination>
#include <QString>

class HistoryBox;
class Settings;

// The expression box 编辑框1: it handles its keys and Enter, keeps the last result and the
// cached text, and knows whether it shows the last result. That state is a value of its own,
// painted in the box's colour (red for a result, blue while editing), never read back from it.
// The four buttons below the box (上次结果 · 缓存 · ↑ · C) and the keypad's keys reach it
// through its slots.
class ExpressionEntry : public LineBox
{
    Q_OBJECT

public:
    explicit ExpressionEntry(QWidget *parent = nullptr);

    // What the box works with, given once by the window that builds it: the history box that
    // logs its lines, the cache box 编辑框3 of 按钮2 and 按钮3, and the settings it follows.
    void connectTo(HistoryBox &history, QLineEdit &cacheBox, const Settings &settings);

    enum class State
    {
        Designed,    // black: from start-up until the first key or evaluation
        ResultShown, // red: the last result alone, which a digit replaces and an operator continues
        Result,      // red, no longer the last result alone: after Enter on it, C or an edit, or
                     // an evaluation that kept the expression (autoClear 0)
        Editing      // blue
    };
    State state() const { return m_state; }
    // The result-display rule: the box shows the last result.
    bool showsLastResult() const { return m_state == State::ResultShown; }
    const QString &lastResult() const { return m_lastResult; }
    const QString &cachedText() const { return m_cachedText; }
    QLineEdit *cacheBox() const { return m_cacheBox; }

public Q_SLOTS:
    // Enter in the box, and the keypad's "=".
    void evaluateExpression();
    // Empties the box and turns it blue when it shows the last result; otherwise does nothing.
    void clearShownResult();
    void insertLastResult(); // 按钮1 "上次结果"
    void cacheExpression();  // 按钮2 "缓存"
    void insertCachedText(); // 按钮3 "↑"
    void clearExpression();  // 按钮4 "C"
    // A keypad key that starts a new expression in place of a shown result (digits, the point,
    // parentheses), and one that continues it (the operators); both type at the caret.
    void typeEntryText(const QString &text);
    void typeOperatorText(const QString &text);
    // A line evaluated elsewhere (the history box): its result becomes the last result, shown
    // alone in red whatever autoClear holds, and is copied as the auto-copy boxes ask.
    void showResult(const QString &line, const QString &shown, const QString &plain);
    // 清空 has just emptied the history box and given the focus here: Ctrl+Z as the next key
    // brings its lines back.
    void historyCleared();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // Key-down of the box; true when the key is swallowed.
    bool onExpressionKeyDown(QKeyCombination key);
    void setState(State state);
    // After a shown result, text that could only join it as a second operand (a digit, a point,
    // an opening parenthesis, a letter, √…) starts a new expression; an operator continues it.
    void startNewExpressionFor(const QString &typed);
    void copyAfterEvaluation(const QString &expression, const QString &plainResult) const;

    HistoryBox *m_history = nullptr;
    QLineEdit *m_cacheBox = nullptr;
    const Settings *m_settings = nullptr;
    State m_state = State::Designed;
    QString m_lastResult;       // empty until the first evaluation
    QString m_cachedText;       // empty until the first use of 按钮2
    bool m_undoesClear = false; // the next key is the first since 清空
};
