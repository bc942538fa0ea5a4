// SPDX-FileCopyrightText: 2026 The Kestrum Calculator developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QLineEdit>
#include <QPlainTextEdit>

// The program's text boxes, which take a paste only when there is text to paste. With nothing
// on the clipboard (nothing copied since login, or its owner has quit) the X11 clipboard hands
// Qt data without any format, and Qt 6.4's multi-line text control crashes when it pastes that.
// A paste of nothing also leaves a selection in place rather than deleting it.
// Neither takes a line longer than linelength::longest from the user (see linelength.h).

class PlainTextBox : public QPlainTextEdit
{
public:
    using QPlainTextEdit::QPlainTextEdit;

protected:
    bool canInsertFromMimeData(const QMimeData *source) const override;
    void insertFromMimeData(const QMimeData *source) override;
};

class LineBox : public QLineEdit
{
public:
    explicit LineBox(QWidget *parent = nullptr);

protected:
    void keyPressEvent(QKeyEvent *event) override;
};
