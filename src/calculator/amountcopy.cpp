// SPDX-FileCopyrightText: 2026 The Kestrum Calculator developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "amountcopy.h"

#include "accountline.h"
#include "capitalamount.h"
#include "controls.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>

namespace amountcopy {

namespace {

// The box must be a QLineEdit or a QPlainTextEdit: whatever fails the first cast is taken for the
// second without a check, here and in the functions below.
QString selectedText(const QWidget *box)
{
    if (const auto *line = qobject_cast<const QLineEdit *>(box))
        return controls::getSelectedText(line);
    return controls::getSelectedText(static_cast<const QPlainTextEdit *>(box));
}

} // namespace

QAction *standardAction(const QMenu *menu, QStringView name, QKeySequence::StandardKey key)
{
    const QString keyText = u'\t' + QKeySequence(key).toString(QKeySequence::NativeText);
    for (QAction *action : menu->actions()) {
        // A caption such as "Copy", a tab and "Ctrl+C" matches by its ending, so the translated
        // words before the tab do not matter.
        if (action->objectName() == name || action->text().endsWith(keyText))
            return action;
    }
    return nullptr;
}

bool copyPlainDigits(QWidget *box, const QKeyEvent &event)
{
    const bool cut = event.matches(QKeySequence::Cut);
    if (!cut && !event.matches(QKeySequence::Copy))
        return false;
    // Read before the cut below, which removes the selection. "1+1,233=1,234" gives "1+1233=1234";
    // a selection with nothing to change gives nothing, and the key is left to the caller with box
    // and clipboard untouched.
    const std::optional<QString> plain = accountline::plainCopy(selectedText(box));
    if (!plain)
        return false;
    // The box's own cut removes the text but also puts the grouped form on the clipboard, so the
    // plain digits have to be set after it.
    if (cut) {
        if (auto *line = qobject_cast<QLineEdit *>(box))
            line->cut();
        else
            static_cast<QPlainTextEdit *>(box)->cut();
    }
    QGuiApplication::clipboard()->setText(*plain);
    return true;
}

void addCapitalAmountMenu(QWidget *box, const std::function<QString(QPoint)> &amountText,
                          const std::function<void(QMenu *)> &extend)
{
    box->setContextMenuPolicy(Qt::CustomContextMenu);
    // A scrolling box reports the point in its viewport's coordinates, so the viewport has to map
    // it to the screen.
    QWidget *area = box;
    if (auto *scrollArea = qobject_cast<QAbstractScrollArea *>(box))
        area = scrollArea->viewport();
    QObject::connect(
        box, &QWidget::customContextMenuRequested, box,
        [box, area, amountText, extend](QPoint pos) {
            QMenu *menu = nullptr;
            if (auto *line = qobject_cast<QLineEdit *>(box))
                menu = line->createStandardContextMenu();
            else
                menu = static_cast<QPlainTextEdit *>(box)->createStandardContextMenu(pos);
            // The caller owns a standard context menu, and popup() below returns while it is still
            // open, so it deletes itself on closing. For the same reason the lambdas hold their
            // texts by value.
            menu->setAttribute(Qt::WA_DeleteOnClose);
            // The menu's own Copy and Cut, then the plain digits over what they copied.
            if (const std::optional<QString> plain = accountline::plainCopy(selectedText(box))) {
                // Slots run in the order they were connected, so these follow the menu's own.
                // Either action may be missing, hence the null check.
                for (QAction *action : {standardAction(menu, u"edit-copy", QKeySequence::Copy),
                                        standardAction(menu, u"edit-cut", QKeySequence::Cut)}) {
                    if (action)
                        QObject::connect(action, &QAction::triggered, box, [plain] {
                            QGuiApplication::clipboard()->setText(*plain);
                        });
                }
            }
            if (extend)
                extend(menu);
            menu->addSeparator();
            // Read now, from the line under the pointer, not from where the caret stands.
            const QString amount = amountText(pos);
            menu->addAction(QStringLiteral("复制大写金额"), box,
                            [box, amount] { copyCapitalAmount(box, amount); });
            menu->popup(area->mapToGlobal(pos));
        });
}

void copyCapitalAmount(QWidget *box, const QString &text)
{
    // With an equals sign only what follows the last one counts: "2*3=6" gives 6. Without an
    // amount, the status of a default-constructed Capitals picks the branch below.
    const std::optional<QString> amount = accountline::lineAmount(text);
    const capitalamount::Capitals capitals =
        amount ? capitalamount::capitalsOf(*amount) : capitalamount::Capitals{};
    switch (capitals.status) {
    case capitalamount::Status::Written:
        QGuiApplication::clipboard()->setText(capitals.text);
        return;
    case capitalamount::Status::NoAmount:
        controls::showStatus(box, QStringLiteral("没有可写成大写的金额"));
        return;
    case capitalamount::Status::OutOfRange:
        controls::showStatus(
            box, QStringLiteral("金额超出范围：大写金额最多写到 9,999,999,999,999,999.99"));
        return;
    }
}

} // namespace amountcopy
