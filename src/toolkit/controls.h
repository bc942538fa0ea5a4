// SPDX-FileCopyrightText: 2026 The Kestrum Calculator developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>

#include <optional>

class QAbstractButton;
class QColor;
class QCheckBox;
class QComboBox;
class QEvent;
class QKeyEvent;
class QLineEdit;
class QPlainTextEdit;
class QWidget;
class TabControl;

// The one vocabulary in which handlers read and change controls. Each operation is a thin
// function over a Qt widget. Colours are integers of the form 0x00BBGGRR; the multi-line boxes
// show "\r\n" between lines at this boundary, whatever the widget keeps inside.
namespace controls {

inline constexpr int red = 0x0000FF;
inline constexpr int blue = 0xFF0000;
inline constexpr int black = 0x000000;
inline constexpr int white = 0xFFFFFF;

// Key codes of the key-down handlers.
namespace key {
inline constexpr int enter = 13;
inline constexpr int del = 46;
inline constexpr int digit0 = 48; // digit row 48..57
inline constexpr int digit9 = 57;
inline constexpr int numpad0 = 96; // numeric keypad digits 96..105
} // namespace key

// The key code of a key press, in the numbering the key-down handlers use: the digit row, the
// keypad's digits, Enter and Delete; every other key is 0.
int keyCode(const QKeyEvent &event);
// The key code a key-down handler is given for an event: a key press's own, or for text that an
// input method commits (whole, without key presses) the code of a typed key: a single digit
// counts as a digit-row key, any other text as another key (0). Nothing for any other event.
std::optional<int> keyDownCode(const QEvent &event);

QString getText(const QLineEdit *box);
QString getText(const QPlainTextEdit *box);
void setText(QLineEdit *box, const QString &text);
void setText(QPlainTextEdit *box, const QString &text);
void appendText(QLineEdit *box, const QString &text);
QString getSelectedText(const QLineEdit *box);
QString getSelectedText(const QPlainTextEdit *box);
void appendText(QPlainTextEdit *box, const QString &text);
// Gives the box this text by replacing only the part that differs from what it holds, so that
// the caret and the view stay with the text around them.
void changeText(QPlainTextEdit *box, const QString &text);
// The text a multi-line box gives back once it has been given this text: every line break it
// knows ("\r\n", a lone "\r" or "\n", U+2029) becomes "\r\n".
QString asBoxText(const QString &text);
void replaceSelection(QLineEdit *box, const QString &text);

// A colour 0x00BBGGRR as Qt gives it, and back.
QColor toQColor(int colour);
int fromQColor(const QColor &colour);

// How the edit boxes paint their designed colours. The light looks paint them as they are:
// black text on white, a result in red, editing in blue. A dark skin paints them lighter on a
// dark ground, where pure red and blue would be hard to read; every other colour (one the user
// chose for the history box) is painted as it is. The colours the boxes keep, which
// getTextColour gives and the settings file stores, are the designed ones under every look.
struct BoxPaint
{
    int text;    // for black
    int base;    // for white, the box's ground
    int result;  // for red
    int editing; // for blue
    // The selection's ground and text; nothing: the look's own.
    std::optional<int> selected;
    int selectedText = white;
};
inline constexpr BoxPaint designedPaint{black, white, red, blue, std::nullopt};
// From now on every edit box, those made already and those made later, paints with these.
void setBoxPaint(const BoxPaint &paint);

// The colour the box keeps, whatever BoxPaint draws for it.
int getTextColour(const QWidget *box);
void setTextColour(QWidget *box, int colour);
// Every edit box is designed black on white, whatever colours the desktop gives other controls.
void setDesignedColours(QWidget *box);
int getFontSize(const QWidget *box);
void setFontSize(QWidget *box, int size);
QString getFontFace(const QWidget *box);
void setFontFace(QWidget *box, const QString &face);

void setFocus(QWidget *control);
// Where the selection begins, counting each line break as two characters.
int getSelectionStart(const QPlainTextEdit *box);
// The 0-based line holding a position counted as getSelectionStart counts it.
int lineFromChar(const QPlainTextEdit *box, int position);
// Text of line `line` (0-based) of the box, without its line break.
QString lineText(const QPlainTextEdit *box, int line);
// Number of lines the box's text cuts into at its line breaks; 0 for an empty box.
int lineCount(const QPlainTextEdit *box);
// A short message inside the window beside the control (under a one-line box, over the lower
// edge of a larger one), until the control's text changes or the next message comes.
void showStatus(QWidget *control, const QString &text);
// One press of Backspace to the box, along the ordinary key path (its key-down handler first).
void pressBackspace(QWidget *box);

bool getChecked(const QAbstractButton *box);
void setChecked(QAbstractButton *box, bool checked);
int getListIndex(const QComboBox *list);
void setListIndex(QComboBox *list, int index);
QString getListText(const QComboBox *list);

struct Bounds
{
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
};

// Sets each value given and keeps each omitted one. A window's left and top are screen
// coordinates of its outer frame and its width and height its outer size.
void moveControl(QWidget *target, std::optional<int> left, std::optional<int> top,
                 std::optional<int> width = std::nullopt, std::optional<int> height = std::nullopt);
Bounds getBounds(const QWidget *window);
void setCurrentPage(TabControl *tabs, int index);
void setAlwaysOnTop(QWidget *window, bool onTop);
bool windowExists(const QWidget *window);
// Shows the window and, once its frame is known, gives it this outer size.
void openWindow(QWidget *window, int outerWidth, int outerHeight);
void destroyWindow(QWidget *window);

} // namespace controls
