// SPDX-FileCopyrightText: 2026 The Kestrum Calculator developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "controltable.h"

#include "controls.h"
#include "settings.h"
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

// Turns one row of a control table into a live widget in two steps: createControl picks the class,
// then setUpControl gives the look, name, place and font. The header's build template runs them
// row by row, asking parentOn for the parent first; a row with its own make function skips
// createControl but not the set-up. The pages of a Tabs control are added during its set-up, so
// its row must come before the rows placed on those pages.
QStringList items(const char16_t *caption)
{
    // Splitting an empty string would give one empty item, not an empty list.
    if (caption[0] == u'\0')
        return {};
    return text(caption).split(u'|');
}

void setUpTextBox(QPlainTextEdit *box, Kind kind)
{
    if (kind == Kind::ReadOnlyTextBox) {
        box->setReadOnly(true);
        box->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        box->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    } else {
        box->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        box->setLineWrapMode(QPlainTextEdit::NoWrap);
    }
    box->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    controls::setDesignedColours(box);
}

// The casts are used unchecked, so a control that a row makes for itself must be of the class its
// kind gets in createControl, or derive from it.
void setUpKind(QWidget *control, const Shape &shape)
{
    switch (shape.kind) {
    case Kind::LineEdit:
        controls::setDesignedColours(control);
        return;
    case Kind::TextBox:
    case Kind::ReadOnlyTextBox:
        setUpTextBox(qobject_cast<QPlainTextEdit *>(control), shape.kind);
        return;
    case Kind::Button:
    case Kind::CheckBox:
        qobject_cast<QAbstractButton *>(control)->setText(text(shape.caption));
        return;
    case Kind::List:
        qobject_cast<QComboBox *>(control)->addItems(items(shape.caption));
        return;
    case Kind::Label:
        qobject_cast<QLabel *>(control)->setText(text(shape.caption));
        return;
    case Kind::Rule:
        control->setFocusPolicy(Qt::NoFocus);
        return;
    case Kind::Toolbar: {
        auto *toolbar = qobject_cast<QToolBar *>(control);
        toolbar->setToolButtonStyle(Qt::ToolButtonTextOnly);
        toolbar->setMovable(false);
        toolbar->setAutoFillBackground(true); // it covers the row of page tabs
        return;
    }
    case Kind::Tabs:
        for (const QString &caption : items(shape.caption))
            asTabs(control)->addPage(caption);
        return;
    }
}

} // namespace

// Kinds that share a class, such as TextBox and ReadOnlyTextBox, or Button and Rule, come out
// alike here and differ only after setUpKind.
QWidget *createControl(Kind kind, QWidget *parent)
{
    switch (kind) {
    case Kind::LineEdit:
        return new LineBox(parent);
    case Kind::TextBox:
    case Kind::ReadOnlyTextBox:
        return new PlainTextBox(parent);
    case Kind::Button:
    case Kind::Rule:
        return new QPushButton(parent);
    case Kind::CheckBox:
        return new QCheckBox(parent);
    case Kind::List:
        return new QComboBox(parent);
    case Kind::Label:
        return new QLabel(parent);
    case Kind::Toolbar:
        return new QToolBar(parent);
    case Kind::Tabs:
        return new TabControl(parent);
    }
    // Reached only by a value that is none of the enumerators.
    return nullptr;
}

void setUpControl(QWidget *control, const Shape &shape, ClickFocus clickFocus)
{
    setUpKind(control, shape);
    // Keys that type where the user is typing must leave the focus there.
    if (clickFocus == ClickFocus::Leave &&
        (shape.kind == Kind::Button || shape.kind == Kind::CheckBox))
        control->setFocusPolicy(Qt::NoFocus);
    control->setObjectName(text(shape.name));
    // Relative to the parent, so a row on a tab page counts from that page's corner.
    control->setGeometry(shape.left, shape.top, shape.width, shape.height);
    // QFont takes only pixel sizes above 0; at 0 no font is set and the inherited one stays.
    if (shape.font.pixelHeight > 0) {
        QFont font(QString::fromUtf16(Settings::defaultFace));
        font.setPixelSize(shape.font.pixelHeight);
        font.setWeight(shape.font.bold ? QFont::Bold : QFont::Normal);
        control->setFont(font);
    }
    if (shape.accessibleName)
        control->setAccessibleName(text(shape.accessibleName));
}

// While build has not yet passed the Tabs row, `tabs` is null and only onWindow is a valid page.
QWidget *parentOn(int page, QWidget *window, TabControl *tabs)
{
    Q_ASSERT(page == onWindow || tabs);
    return page == onWindow ? window : tabs->page(page);
}

// The cast does not check the class: pass only a control made for a Tabs row.
TabControl *asTabs(QWidget *control)
{
    return static_cast<TabControl *>(control);
}

} // namespace controltable
