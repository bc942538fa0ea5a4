// SPDX-FileCopyrightText: 2026 The Kestrum Calculator developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QList>
#include <QString>

#include <cstddef>
#include <type_traits>

class QWidget;
class TabControl;

// Both windows are built from a table of controls: one row per control, created in the order of
// the table, so a later control lies over an earlier one and follows it in the focus chain. A
// row may name the member of the window's controls that keeps the control, whose class is then
// the one the control is made of (a box of the window's own, such as the expression box).
namespace controltable {

enum class Kind
{
    LineEdit,        // one-line edit box, black on white, taking text of any length
    TextBox,         // multi-line edit box: no wrapping, both scroll bars always shown
    ReadOnlyTextBox, // multi-line box to read: wrapped, vertical scroll bar always shown
    Button,
    CheckBox,
    List,    // caption: the items, separated by '|'; an empty caption leaves the list empty
    Label,   // caption: the text
    Rule,    // a flat line, drawn as a button without caption; never takes the focus
    Toolbar, // a text-only toolbar fixed in place; the window adds its items
    Tabs     // a TabControl; caption: the pages' captions, separated by '|'
};

// A designed font: "宋体" (mapped to an installed CJK face) with characters this many pixels
// high; a height of 0 keeps the font the control inherits.
struct Font
{
    int pixelHeight = 0;
    bool bold = false;
};

// The page of a control placed on the window itself, not on a page of its tab control.
inline constexpr int onWindow = -1;

// Makes a row's control on its parent and keeps it in the window's controls.
template <typename Controls> using Make = QWidget *(*)(Controls &controls, QWidget *parent);

// The control made as the class of the member it is kept in.
template <typename Controls, auto member> QWidget *keep(Controls &controls, QWidget *parent)
{
    using Class = std::remove_pointer_t<std::remove_cvref_t<decltype(controls.*member)>>;
    auto *control = new Class(parent);
    controls.*member = control;
    return control;
}

// What a row says of its control's look and place, whichever window it is on.
struct Shape
{
    const char16_t *name; // stored name, kept as objectName
    Kind kind;
    int page; // page of the tab control that an earlier row made, or onWindow
    const char16_t *caption;
    int left, top, width, height;
    Font font = {};
    // What a screen reader calls a control without a caption.
    const char16_t *accessibleName = nullptr;
};

template <typename Controls> struct Row
{
    const char16_t *name;
    Make<Controls> make; // nullptr: of the kind's own class, kept by no member
    Kind kind;
    int page;
    const char16_t *caption;
    int left, top, width, height;
    Font font = {};
    const char16_t *accessibleName = nullptr;

    constexpr Shape shape() const
    {
        return {name, kind, page, caption, left, top, width, height, font, accessibleName};
    }
};

// How a click on one of the window's buttons or check boxes treats the keyboard focus: it takes
// it, or leaves it where it is.
enum class ClickFocus
{
    Take,
    Leave
};

// A control of the kind's own class: LineBox, PlainTextBox, QPushButton, …
QWidget *createControl(Kind kind, QWidget *parent);
// Gives the control its stored name, place, caption, font and the look of its kind.
void setUpControl(QWidget *control, const Shape &shape, ClickFocus clickFocus);
// The parent of a control on `page`: the window, or that page of the tab control.
QWidget *parentOn(int page, QWidget *window, TabControl *tabs);
TabControl *asTabs(QWidget *control);

// Creates the controls of every row on the window, keeps those that rows name in `controls`,
// and gives all of them in the order of the rows.
template <typename Controls, std::size_t count>
QList<QWidget *> build(const Row<Controls> (&rows)[count], QWidget *window, Controls &controls,
                       ClickFocus clickFocus)
{
    QList<QWidget *> built;
    TabControl *tabs = nullptr;
    for (const Row<Controls> &row : rows) {
        QWidget *parent = parentOn(row.page, window, tabs);
        QWidget *control = row.make ? row.make(controls, parent) : createControl(row.kind, parent);
        setUpControl(control, row.shape(), clickFocus);
        if (row.kind == Kind::Tabs)
            tabs = asTabs(control);
        built.append(control);
    }
    return built;
}

inline QString text(const char16_t *s)
{
    return QString::fromUtf16(s);
}

} // namespace controltable
