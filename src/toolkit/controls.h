// SPDX-FileCopyrightText: 2026 The Kestrum Calculator developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QColor>
#include <QKeyCombination>
#include <QString>

#include <optional>

class QAbstractButton;
class QCheckBox;
class QComboBox;
class QEvent;
class QLineEdit;
class QPlainTextEdit;
class QWidget;
class TabControl;

// The one vocabulary in which handlers read and change controls. Each operation is a thin
// function over a Qt widget. The multi-line boxes show "\r\n" between lines at this boundary,
// whatever the widget keeps inside.
namespace controls {

// The designed colours: a result in red, editing in blue, black text on white boxes.
inline constexpr QColor red(255, 0, 0);
inline constexpr QColor blue(0, 0, 255);
inline constexpr QColor black(0, 0, 0);
inline constexpr QColor white(255, 255, 255);

// What a key-down handler is given for an event: a key press's key and modifiers (the numeric
// keypad's keys carry Qt::KeypadModifier), or for text that an input method commits (whole,
// without key presses) a typed key: a single digit as the digit row's key, any other text as
// Qt::Key_unknown. Nothing for any other event.
std::optional<QKeyCombination> keyDown(const QEvent &event);
// A digit of the main keyboard's row; the numeric keypad's digits are other keys.
bool isDigitRowKey(QKeyCombination key);
// Either Enter key.
bool isEnterKey(QKeyCombination key);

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

// How the edit boxes paint their designed colours. The light looks paint them as they are:
// black text on white, a result in red, editing in blue. A dark skin paints them lighter on a
// dark ground, where pure red and blue would be hard to read; every other colour (one the user
// chose for the history box) is painted as it is. The colours the boxes keep, which
// getTextColour gives and the settings file stores, are the designed ones under every look.
struct BoxPaint
{
    QColor text;    // for black
    QColor base;    // for white, the box's ground
    QColor result;  // for red
    QColor editing; // for blue
    // The selection's ground and text; nothing: the look's own.
    std::optional<QColor> selected;
    QColor selectedText = white;
};
inline constexpr BoxPaint designedPaint{black, white, red, blue, std::nullopt};
// From now on every edit box, those made already and those made later, paints with these.
void setBoxPaint(const BoxPaint &paint);

// The colour the box keeps, whatever BoxPaint draws for it.
QColor getTextColour(const QWidget *box);
void setTextColour(QWidget *box, const QColor &colour);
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
// A short message inside the control (at the right end of a one-line box, whose text then keeps
// clear of it; in the lower right corner of a larger one), until the control's text changes or
// the next message comes. It covers no other control and lets clicks through.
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
