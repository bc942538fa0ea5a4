#include "keypadwindow.h"

#include "controls.h"
#include "textboxes.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QFont>
#include <QLineEdit>
#include <QPushButton>

#include <limits>

namespace {

enum class Kind
{
    Button,
    CheckBox,
    LineEdit
};

struct ControlRow
{
    const char16_t *name; // stored name, kept as objectName
    Kind kind;
    const char16_t *caption;
    int left, top, width, height;
    int fontHeight; // character height in pixels of 宋体; 0: the window's default font
    // What a screen reader calls a control without a caption.
    const char16_t *accessibleName = nullptr;
};

constexpr ControlRow controlTable[] = {
    {u"消除键", Kind::Button, u"←", 6, 6, 32, 24, 16},
    {u"正括号键", Kind::Button, u"(", 46, 6, 32, 24, 16},
    {u"反括号键", Kind::Button, u")", 86, 6, 32, 24, 16},
    {u"乘法键", Kind::Button, u"×", 126, 6, 32, 24, 16},
    {u"按键7", Kind::Button, u"7", 6, 38, 32, 24, 16},
    {u"按键8", Kind::Button, u"8", 46, 38, 32, 24, 16},
    {u"按键9", Kind::Button, u"9", 86, 38, 32, 24, 16},
    {u"除法键", Kind::Button, u"/", 126, 38, 32, 24, 16},
    {u"按键4", Kind::Button, u"4", 6, 70, 32, 24, 16},
    {u"按键5", Kind::Button, u"5", 46, 70, 32, 24, 16},
    {u"按键6", Kind::Button, u"6", 86, 70, 32, 24, 16},
    {u"加法键", Kind::Button, u"+", 126, 70, 32, 24, 16},
    {u"按键1", Kind::Button, u"1", 6, 102, 32, 24, 16},
    {u"按键2", Kind::Button, u"2", 46, 102, 32, 24, 19},
    {u"按键3", Kind::Button, u"3", 86, 102, 32, 24, 16},
    {u"减法键", Kind::Button, u"-", 126, 102, 32, 24, 16},
    {u"按键0", Kind::Button, u"0", 6, 134, 32, 24, 16},
    {u"按键小数点", Kind::Button, u".", 46, 134, 32, 24, 16},
    {u"选择框1", Kind::CheckBox, u"↓", 88, 136, 32, 24, 0},
    {u"等号键", Kind::Button, u"=", 126, 134, 32, 24, 16},
    {u"按钮1", Kind::Button, u"", -10, 163, 190, 3, 0}, // separator line, no handler
    {u"编辑框1", Kind::LineEdit, u"", 9, 172, 103, 24, 14, u"小键盘输入框"},
    {u"清除键", Kind::Button, u"C", 126, 172, 32, 24, 14},
    {u"倒数键", Kind::Button, u"1/x", 6, 202, 32, 24, 14},
    {u"上结果键", Kind::Button, u"上结果", 86, 202, 72, 24, 12},
    {u"sin键", Kind::Button, u"sin", 6, 234, 32, 24, 14},
    {u"cos键", Kind::Button, u"cos", 46, 234, 32, 24, 14},
    {u"tan键", Kind::Button, u"tan", 86, 234, 32, 24, 14},
    {u"cot键", Kind::Button, u"cot", 126, 234, 32, 24, 14},
    {u"开方键", Kind::Button, u"开方", 6, 267, 32, 24, 12},
    {u"乘方键", Kind::Button, u"^2", 46, 267, 32, 24, 14},
    {u"立方键", Kind::Button, u"^3", 86, 267, 32, 24, 14},
    {u"次方键", Kind::Button, u"^", 126, 267, 32, 24, 14},
};

constexpr int designedLeft = 50;
constexpr int designedTop = 50;
constexpr int designedWidth = 172;
constexpr int designedHeight = 330;

QString text(const char16_t *s)
{
    return QString::fromUtf16(s);
}

QWidget *createControl(const ControlRow &row, QWidget *parent)
{
    QWidget *widget = nullptr;
    switch (row.kind) {
    case Kind::Button:
        widget = new QPushButton(text(row.caption), parent);
        break;
    case Kind::CheckBox:
        widget = new QCheckBox(text(row.caption), parent);
        break;
    case Kind::LineEdit: {
        auto *box = new LineBox(parent);
        // A pasted number is taken whole, never cut at 32767 characters.
        box->setMaxLength(std::numeric_limits<int>::max());
        controls::setDesignedColours(box);
        widget = box;
        break;
    }
    }
    // Clicking a key must leave the focus where it is: in the keypad box, or in the expression
    // box of the main window, whose caret and selection the keys type at.
    if (row.kind != Kind::LineEdit)
        widget->setFocusPolicy(Qt::NoFocus);
    widget->setObjectName(text(row.name));
    widget->setGeometry(row.left, row.top, row.width, row.height);
    if (row.fontHeight > 0) {
        QFont font(QStringLiteral("宋体"));
        font.setPixelSize(row.fontHeight);
        font.setWeight(QFont::Normal);
        widget->setFont(font);
    }
    if (row.accessibleName)
        widget->setAccessibleName(text(row.accessibleName));
    return widget;
}

} // namespace

KeypadWindow::KeypadWindow(QWidget *owner) : QWidget(owner, Qt::Tool)
{
    // A close through the frame destroys the window, as closing it from the toolbar does.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("小键盘"));
    for (const ControlRow &row : controlTable)
        createControl(row, this);
    m_keypadBox = findChild<QLineEdit *>(QStringLiteral("编辑框1"));
    m_routingBox = findChild<QCheckBox *>(QStringLiteral("选择框1"));
    // Until the frame is known the client area stands in for the outer bounds.
    move(designedLeft, designedTop);
    resize(designedWidth, designedHeight);
}

void KeypadWindow::open()
{
    controls::openWindow(this, designedWidth, designedHeight);
}

QPushButton *KeypadWindow::key(const QString &storedName) const
{
    return findChild<QPushButton *>(storedName, Qt::FindDirectChildrenOnly);
}

void KeypadWindow::moveEvent(QMoveEvent *event)
{
    QWidget::moveEvent(event);
    Q_EMIT moved();
}
