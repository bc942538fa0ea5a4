// SPDX-FileCopyrightText: 2026 The Kestrum Calculator developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "textboxes.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMimeData>

namespace {

bool holdsText(const QMimeData *source)
{
    return source && source->hasText() && !source->text().isEmpty();
}

} // namespace

bool PlainTextBox::canInsertFromMimeData(const QMimeData *source) const
{
    return holdsText(source);
}

void PlainTextBox::insertFromMimeData(const QMimeData *source)
{
    // Plain text only, as the box holds nothing else: the text is read once, here.
    if (holdsText(source))
        insertPlainText(source->text());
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
