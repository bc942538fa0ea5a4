// SPDX-FileCopyrightText: 2026 The Kestrum Calculator developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "controls.h"

#include "tabcontrol.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QTimer>
#include <QWindow>

#include <algorithm>
#include <cmath>

namespace controls {

namespace {

constexpr QColor statusBackground(255, 255, 225); // pale yellow

// The widget keeps one paragraph per line; at this boundary lines are separated by "\r\n".
QString toWidgetText(QString text)
{
    return text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
}

// The raw text keeps every character (toPlainText would turn no-break spaces into spaces).
QString textOf(const QTextDocument *document)
{
    QString text = document->toRawText();
    return text.replace(QChar::ParagraphSeparator, QStringLiteral("\r\n"));
}

} // namespace

std::optional<QKeyCombination> keyDown(const QEvent &event)
{
    if (event.type() == QEvent::KeyPress)
        return static_cast<const QKeyEvent &>(event).keyCombination();
    if (event.type() != QEvent::InputMethod)
        return std::nullopt;
    const QString committed = static_cast<const QInputMethodEvent &>(event).commitString();
    if (committed.isEmpty())
        return std::nullopt; // only the text being composed changed
    // Any decimal digit, the full-width ones a Chinese input method commits included, is what
    // the digit row typed.
    const QList<uint> characters = committed.toUcs4();
    if (characters.size() == 1 && QChar::isDigit(characters.front()))
        return Qt::Key(Qt::Key_0 + QChar::digitValue(characters.front()));
    return Qt::Key_unknown;
}

bool isDigitRowKey(QKeyCombination key)
{
    return key.key() >= Qt::Key_0 && key.key() <= Qt::Key_9 &&
           !key.keyboardModifiers().testFlag(Qt::KeypadModifier);
}

bool isEnterKey(QKeyCombination key)
{
    return key.key() == Qt::Key_Return || key.key() == Qt::Key_Enter;
}

QString getText(const QLineEdit *box)
{
    return box->text();
}

QString getText(const QPlainTextEdit *box)
{
    return textOf(box->document());
}

void setText(QLineEdit *box, const QString &text)
{
    box->setText(text);
}

void setText(QPlainTextEdit *box, const QString &text)
{
    box->setPlainText(text);
}

void appendText(QLineEdit *box, const QString &text)
{
    box->end(false);
    box->insert(text);
}

void appendText(QPlainTextEdit *box, const QString &text)
{
    QTextCursor cursor(box->document());
    cursor.movePosition(QTextCursor::End);
    cursor.insertText(toWidgetText(text));
    box->setTextCursor(cursor);
    box->ensureCursorVisible();
}

void changeText(QPlainTextEdit *box, const QString &text)
{
    // Document positions count one character for each line break.
    QTextDocument *document = box->document();
    const QString held = document->toRawText();
    QString wanted = text;
    wanted.replace(QStringLiteral("\r\n"), QString(QChar::ParagraphSeparator));
    const qsizetype shorter = std::min(held.size(), wanted.size());
    qsizetype front = 0;
    while (front < shorter && held[front] == wanted[front])
        ++front;
    qsizetype back = 0;
    while (back < shorter - front &&
           held[held.size() - 1 - back] == wanted[wanted.size() - 1 - back])
        ++back;
    // Never cut a character outside the BMP in two.
    if (front > 0 && wanted[front - 1].isHighSurrogate())
        --front;
    if (back > 0 && wanted[wanted.size() - back].isLowSurrogate())
        --back;
    if (front == held.size() && front == wanted.size())
        return;
    QTextCursor cursor(document);
    cursor.setPosition(int(front));
    cursor.setPosition(int(held.size() - back), QTextCursor::KeepAnchor);
    cursor.insertText(wanted.sliced(front, wanted.size() - front - back)
                          .replace(QChar::ParagraphSeparator, u'\n'));
}

QString asBoxText(const QString &text)
{
    // A document like the box's own breaks the text into lines exactly as the box does; its
    // plain-text layout does no work until something shows it.
    QTextDocument document;
    document.setDocumentLayout(new QPlainTextDocumentLayout(&document));
    document.setPlainText(text);
    return textOf(&document);
}

void replaceSelection(QLineEdit *box, const QString &text)
{
    box->insert(text);
}

namespace {

// The colour a box keeps, beside the one its palette paints.
constexpr char keptColourProperty[] = "kestrumTextColour";

BoxPaint &boxPaint()
{
    static BoxPaint paint = designedPaint;
    return paint;
}

QColor paintedColour(const QColor &colour)
{
    const BoxPaint &paint = boxPaint();
    if (colour == black)
        return paint.text;
    if (colour == red)
        return paint.result;
    if (colour == blue)
        return paint.editing;
    return colour;
}

} // namespace

void setBoxPaint(const BoxPaint &paint)
{
    boxPaint() = paint;
    for (QWidget *widget : QApplication::allWidgets()) {
        if (widget->property(keptColourProperty).isValid()) {
            const QColor kept = getTextColour(widget);
            setDesignedColours(widget);
            setTextColour(widget, kept);
        }
    }
}

QColor getTextColour(const QWidget *box)
{
    const QVariant kept = box->property(keptColourProperty);
    return kept.isValid() ? kept.value<QColor>() : box->palette().color(QPalette::Text);
}

void setTextColour(QWidget *box, const QColor &colour)
{
    box->setProperty(keptColourProperty, colour);
    QPalette palette = box->palette();
    palette.setColor(QPalette::Text, paintedColour(colour));
    box->setPalette(palette);
}

void setDesignedColours(QWidget *box)
{
    const BoxPaint &paint = boxPaint();
    QPalette palette = box->palette();
    palette.setColor(QPalette::Base, paint.base);
    if (paint.selected) {
        palette.setColor(QPalette::Highlight, *paint.selected);
        palette.setColor(QPalette::HighlightedText, paint.selectedText);
    }
    box->setPalette(palette);
    setTextColour(box, black);
}

int getFontSize(const QWidget *box)
{
    const QFont font = box->font();
    if (font.pointSize() > 0)
        return font.pointSize();
    // Designed fonts are given as a character height in pixels: report it in points.
    const int dpi = box->logicalDpiY() > 0 ? box->logicalDpiY() : 96;
    return static_cast<int>(std::lround(font.pixelSize() * 72.0 / dpi));
}

void setFontSize(QWidget *box, int size)
{
    if (size <= 0)
        return; // no font has such a size: keep the one the box has
    QFont font = box->font();
    font.setPointSize(size);
    box->setFont(font);
}

QString getFontFace(const QWidget *box)
{
    return box->font().family();
}

void setFontFace(QWidget *box, const QString &face)
{
    QFont font = box->font();
    // An empty name asks for the default face: the one every other control shows, rather than
    // whatever the font configuration picks for a nameless font.
    font.setFamily(face.isEmpty() ? QApplication::font().family() : face);
    box->setFont(font);
}

void setFocus(QWidget *control)
{
    QWidget *window = control->window();
    if (!window->isActiveWindow())
        window->activateWindow();
    control->setFocus(Qt::OtherFocusReason);
}

int getSelectionStart(const QPlainTextEdit *box)
{
    const int position = box->textCursor().selectionStart();
    return position + box->document()->findBlock(position).blockNumber();
}

int lineFromChar(const QPlainTextEdit *box, int position)
{
    // A line's first position counts two characters for each line break before it; find the
    // last line starting at or before the position (a logarithmic search over the blocks).
    const QTextDocument *document = box->document();
    int low = 0;
    int high = document->blockCount() - 1;
    while (low < high) {
        const int middle = low + (high - low + 1) / 2;
        const QTextBlock block = document->findBlockByNumber(middle);
        if (block.position() + middle <= position)
            low = middle;
        else
            high = middle - 1;
    }
    return low;
}

QString lineText(const QPlainTextEdit *box, int line)
{
    return box->document()->findBlockByNumber(line).text();
}

int lineCount(const QPlainTextEdit *box)
{
    const QTextDocument *document = box->document();
    return document->isEmpty() ? 0 : document->blockCount();
}

QString getSelectedText(const QLineEdit *box)
{
    return box->selectedText();
}

QString getSelectedText(const QPlainTextEdit *box)
{
    // Lines apart as the box's own Copy puts them, not joined by paragraph separators.
    return box->textCursor().selection().toPlainText();
}

namespace {

constexpr char marginsBefore[] = "kestrumMarginsBefore";

// Closes a note, and gives a one-line box back the text margins it had before the note. Only
// while the box lives: a box being destroyed takes its note with it and needs nothing back.
void endStatus(QLabel *label)
{
    if (auto *line = qobject_cast<QLineEdit *>(label->parentWidget())) {
        const QVariant before = label->property(marginsBefore);
        if (before.isValid())
            line->setTextMargins(before.value<QMargins>());
    }
    label->close();
}

} // namespace

void showStatus(QWidget *control, const QString &text)
{
    const QString name = QStringLiteral("状态提示");
    QWidget *window = control->window();
    if (QLabel *previous = window->findChild<QLabel *>(name))
        endStatus(previous);
    // Inside the box it speaks of, at its right end: it covers none of the other controls (the
    // buttons under the expression box stay where the user can see and click them), and clicks
    // go through it to the box. A one-line box keeps its text clear of the note; a larger box
    // shows it in the lower right corner of its text area, where lines, which start at the left,
    // seldom reach.
    auto *line = qobject_cast<QLineEdit *>(control);
    auto *textBox = qobject_cast<QPlainTextEdit *>(control);
    QWidget *host = textBox ? textBox->viewport() : control;
    auto *label = new QLabel(host);
    label->setObjectName(name);
    label->setAttribute(Qt::WA_DeleteOnClose);
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    // Its own look, whatever the box's style sheet gives the box's children (a large blue font
    // in the expression box, the user's font in the history box): the window's font, black on
    // pale yellow in a thin frame.
    const QFont font = window->font();
    label->setStyleSheet(
        QStringLiteral("QLabel { color: %1; background-color: %2; border: 1px "
                       "solid %1; padding: 0px 2px; font-weight: normal; font-family: \"%3\"; "
                       "font-size: %4pt; }")
            .arg(QColor(black).name(), statusBackground.name(), font.family())
            .arg(font.pointSizeF()));
    label->setText(text);
    label->ensurePolished();
    const int inset = 2;
    const QRect room = host->contentsRect().adjusted(inset, inset, -inset, -inset);
    const int textWidth = label->sizeHint().width();
    if (line) {
        // One line, at most two thirds of the box, so that some of the text stays in view.
        const int width = std::min(textWidth, room.width() * 2 / 3);
        if (width < textWidth) {
            const int chrome = textWidth - label->fontMetrics().horizontalAdvance(text);
            label->setText(label->fontMetrics().elidedText(text, Qt::ElideRight, width - chrome));
            label->setToolTip(text);
        }
        const int height = std::min(label->sizeHint().height(), room.height());
        label->setGeometry(room.right() + 1 - width, room.top() + (room.height() - height) / 2,
                           width, height);
        const QMargins before = line->textMargins();
        label->setProperty(marginsBefore, QVariant::fromValue(before));
        line->setTextMargins(before.left(), before.top(), before.right() + width + inset,
                             before.bottom());
    } else {
        label->setWordWrap(true);
        const int width = std::min(textWidth, room.width());
        const int height = std::min(label->heightForWidth(width), room.height());
        label->setGeometry(room.right() + 1 - width, room.bottom() + 1 - height, width, height);
    }
    label->raise();
    label->show();
    // It explains the box's text as it stands: the next change of that text ends it.
    if (line)
        QObject::connect(line, &QLineEdit::textChanged, label, [label] { endStatus(label); });
    else if (textBox)
        QObject::connect(textBox, &QPlainTextEdit::textChanged, label, &QWidget::close);
}

void pressBackspace(QWidget *box)
{
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Backspace, Qt::NoModifier);
    QCoreApplication::sendEvent(box, &press);
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_Backspace, Qt::NoModifier);
    QCoreApplication::sendEvent(box, &release);
}

bool getChecked(const QAbstractButton *box)
{
    return box->isChecked();
}

void setChecked(QAbstractButton *box, bool checked)
{
    box->setChecked(checked);
}

int getListIndex(const QComboBox *list)
{
    return list->currentIndex();
}

void setListIndex(QComboBox *list, int index)
{
    list->setCurrentIndex(index);
}

QString getListText(const QComboBox *list)
{
    return list->currentIndex() < 0 ? QString() : list->currentText();
}

void moveControl(QWidget *target, std::optional<int> left, std::optional<int> top,
                 std::optional<int> width, std::optional<int> height)
{
    if (target->isWindow()) {
        // Windows are placed and sized by their outer frame.
        const QRect frame = target->frameGeometry();
        const QSize extra = frame.size() - target->size();
        if (width || height)
            target->resize(width.value_or(frame.width()) - extra.width(),
                           height.value_or(frame.height()) - extra.height());
        if (left || top)
            target->move(left.value_or(frame.x()), top.value_or(frame.y()));
        return;
    }
    const QRect now = target->geometry();
    target->setGeometry(left.value_or(now.x()), top.value_or(now.y()), width.value_or(now.width()),
                        height.value_or(now.height()));
}

Bounds getBounds(const QWidget *window)
{
    if (!window)
        return {};
    const QRect frame = window->frameGeometry();
    return {frame.x(), frame.y(), frame.width(), frame.height()};
}

void setCurrentPage(TabControl *tabs, int index)
{
    tabs->setCurrentIndex(index);
}

void setAlwaysOnTop(QWidget *window, bool onTop)
{
    // Changing the flag on the native window keeps it shown; QWidget::setWindowFlag would hide
    // and re-create it.
    if (QWindow *handle = window->windowHandle())
        handle->setFlag(Qt::WindowStaysOnTopHint, onTop);
    else
        window->setWindowFlag(Qt::WindowStaysOnTopHint, onTop);
}

bool windowExists(const QWidget *window)
{
    return window != nullptr;
}

void openWindow(QWidget *window, int outerWidth, int outerHeight)
{
    window->show();
    // The frame's size is known once the window manager has framed the window. User input
    // waits until then: a click must not, say, destroy the window while it is being opened.
    QWindow *handle = window->windowHandle();
    const QDeadlineTimer deadline(2000);
    while (handle && !handle->isExposed() && !deadline.hasExpired())
        QCoreApplication::processEvents(
            QEventLoop::WaitForMoreEvents | QEventLoop::ExcludeUserInputEvents, 20);
    moveControl(window, {}, {}, outerWidth, outerHeight);
}

void destroyWindow(QWidget *window)
{
    delete window;
}

} // namespace controls
