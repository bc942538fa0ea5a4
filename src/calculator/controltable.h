// SPDX-FileCopyrightText: 2026 The Kestrum Calculator developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>

#include <span>

class QWidget;

// Both windows are built from a table of controls: one row per control, created in the order of
// the table, so a later control lies over an earlier one and follows it in the focus chain.
namespace controltable {

enum class Kind
{
    LineEdit,        // one-line edit box, black on white, taking text of any length
    ExpressionBox,   // the expression box: a LineEdit that handles its own keys
    TextBox,         // multi-line edit box: no wrapping, both scroll bars always shown
    HistoryBox,      // the history box: a TextBox that handles its own keys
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

struct Row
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

// How a click on one of the window's buttons or check boxes treats the keyboard focus: it takes
// it, or leaves it where it is.
enum class ClickFocus
{
    Take,
    Leave
};

// Creates the controls of every row on the window.
void build(std::span<const Row> rows, QWidget *window, ClickFocus clickFocus);

inline QString text(const char16_t *s)
{
    return QString::fromUtf16(s);
}

} // namespace controltable
