// SPDX-FileCopyrightText: 2026 The Kestrum Calculator developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "textboxes.h"

#include "linelength.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMimeData>
#include <QTextBlock>
#include <QValidator>

#include <limits>

namespace {

bool holdsText(const QMimeData *source)
{
    return source && source->hasText() && !source->text().isEmpty();
}

// A one-line box refuses any edit by the user (typing, a paste, a drop, an input method's
// commit, the program's own inserts) after which its text is too long; the box undoes it whole.
// Text set as a whole by the program is taken as it is.
class LineLengthValidator : public QValidator
{
public:
    using QValidator::QValidator;

    State validate(QString &input, int &) const override
    {
        return input.size() > linelength::longest ? Invalid : Acceptable;
    }
};

} // namespace

bool PlainTextBox::canInsertFromMimeData(const QMimeData *source) const
{
    return holdsText(source);
}

void PlainTextBox::insertFromMimeData(const QMimeData *source)
{
    // Plain text only, as the box holds nothing else: the text is read once, here.
    if (!holdsText(source))
        return;
    const QString text = source->text();
    const QTextCursor cursor = textCursor();
    const QTextBlock first = document()->findBlock(cursor.selectionStart());
    const QTextBlock last = document()->findBlock(cursor.selectionEnd());
    const qsizetype before = cursor.selectionStart() - first.position();
    const qsizetype after = last.position() + last.length() - 1 - cursor.selectionEnd();
    if (linelength::afterInsertion(before, text, after) > linelength::longest)
        return;
    insertPlainText(text);
}

LineBox::LineBox(QWidget *parent) : QLineEdit(parent)
{
    // The validator refuses too long a text whole; Qt's own limit would cut it silently.
    setMaxLength(std::numeric_limits<int>::max());
    setValidator(new LineLengthValidator(this));
}

void LineBox::keyPressEvent(QKeyEvent *event)
{
    // Ctrl+V and Shift+Insert (the clipboard), Ctrl+Shift+Insert (the primary selection).
    if (event->matches(QKeySequence::Paste)) {
        const bool selection = event->key() == Qt::Key_Insert &&
                               event->modifiers() == (Qt::ControlModifier | Qt::ShiftModifier) &&
                               QGuiApplication::clipboard()->supportsSelection();
        if (QGuiApplication::clipboard()
                ->text(selection ? QClipboard::Selection : QClipboard::Clipboard)
                .isEmpty()) {
            event->accept();
            return;
        }
    }
    QLineEdit::keyPressEvent(event);
}
