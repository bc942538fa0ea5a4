// SPDX-FileCopyrightText: 2026 The Kestrum Calculator developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "controltable.h"

#include "controls.h"
#include "expressionentry.h"
#include "history.h"
#include "tabcontrol.h"
#include "textboxes.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFont>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolBar>

namespace controltable {

namespace {

// Turns a table of rows into Qt widgets in a single pass. build picks each row's parent,
// createControl makes the widget for the row's kind, and build then applies what all kinds share:
// name, geometry, font and accessible name. A row for a page can only follow the row that made the
// tabs, since build remembers the tab control as it goes. Captions that hold several entries are
// cut up by items, for both drop-down lists and tab pages.
QStringList items(const char16_t *caption)
{
    // Splitting an empty string yields one empty entry, not none, so without this test an empty
    // caption would add a blank item or page.
    if (caption[0] == u'\0')
        return {};
    return text(caption).split(u'|');
}

// The new widget belongs to parent, which deletes it; geometry and names are left to build.
QWidget *createControl(const Row &row, QWidget *parent)
{
    switch (row.kind) {
    case Kind::LineEdit:
    case Kind::ExpressionBox: {
        auto *box =
            row.kind == Kind::ExpressionBox ? new ExpressionEntry(parent) : new LineBox(parent);
        controls::setDesignedColours(box);
        return box;
    }
    case Kind::TextBox:
    case Kind::HistoryBox:
    case Kind::ReadOnlyTextBox: {
        auto *box =
            row.kind == Kind::HistoryBox ? new HistoryBox(parent) : new PlainTextBox(parent);
        // Wrapped text fits the width of the box, so a horizontal scroll bar would have nothing to
        // scroll.
        if (row.kind == Kind::ReadOnlyTextBox) {
            box->setReadOnly(true);
            box->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
            box->setLineWrapMode(QPlainTextEdit::WidgetWidth);
        } else {
            box->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
            box->setLineWrapMode(QPlainTextEdit::NoWrap);
        }
        box->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        controls::setDesignedColours(box);
        return box;
    }
    case Kind::Button:
        return new QPushButton(text(row.caption), parent);
    case Kind::CheckBox:
        return new QCheckBox(text(row.caption), parent);
    case Kind::List: {
        auto *list = new QComboBox(parent);
        list->addItems(items(row.caption));
        return list;
    }
    case Kind::Label:
        return new QLabel(text(row.caption), parent);
    case Kind::Rule: {
        auto *rule = new QPushButton(parent);
        // A push button takes the focus by default; this keeps the line out of the Tab order.
        rule->setFocusPolicy(Qt::NoFocus);
        return rule;
    }
    case Kind::Toolbar: {
        auto *toolbar = new QToolBar(parent);
        toolbar->setToolButtonStyle(Qt::ToolButtonTextOnly);
        toolbar->setMovable(false);
        toolbar->setAutoFillBackground(true); // it covers the row of page tabs
        return toolbar;
    }
    case Kind::Tabs: {
        auto *tabs = new TabControl(parent);
        for (const QString &caption : items(row.caption))
            tabs->addPage(caption);
        return tabs;
    }
    }
    // Each Kind returns above. build uses the result unchecked, so a new Kind needs its own case.
    return nullptr;
}

} // namespace

void build(std::span<const Row> rows, QWidget *window, ClickFocus clickFocus)
{
    TabControl *tabs = nullptr;
    for (const Row &row : rows) {
        // The assertion is compiled out where QT_NO_DEBUG is defined; there a page row before its
        // Tabs row would call page on a null pointer.
        Q_ASSERT(row.page == onWindow || tabs);
        QWidget *parent = row.page == onWindow ? window : tabs->page(row.page);
        QWidget *widget = createControl(row, parent);
        // The cast relies on createControl making a TabControl for this kind. After a second Tabs
        // row, later page numbers refer to the newer control.
        if (row.kind == Kind::Tabs)
            tabs = static_cast<TabControl *>(widget);
        // Keys that type where the user is typing must leave the focus there.
        if (clickFocus == ClickFocus::Leave &&
            (row.kind == Kind::Button || row.kind == Kind::CheckBox))
            widget->setFocusPolicy(Qt::NoFocus);
        widget->setObjectName(text(row.name));
        widget->setGeometry(row.left, row.top, row.width, row.height);
        // QFont::setPixelSize needs a size above 0, so bold has no effect without a height.
        if (row.font.pixelHeight > 0) {
            QFont font(QStringLiteral("宋体"));
            font.setPixelSize(row.font.pixelHeight);
            font.setWeight(row.font.bold ? QFont::Bold : QFont::Normal);
            widget->setFont(font);
        }
        if (row.accessibleName)
            widget->setAccessibleName(text(row.accessibleName));
    }
}

} // namespace controltable
