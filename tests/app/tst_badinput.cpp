// What the program does with input meant to break it, surface by surface: pasted expressions,
// history lines, records files, hand-edited settings files (window geometry included) and the
// keypad box. Each case names the input and the outcome a user sees: a clear no-op, a result,
// the error text, a clamped or ignored value. The whole program runs, started in a temporary
// folder that holds its files.

#include "application.h"
#include "controls.h"
#include "filecodec.h"
#include "history.h"
#include "hostiletexts.h"
#include "inifile.h"
#include "keypad.h"
#include "keypadwindow.h"
#include "settingsstore.h"

#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>

#include <climits>
#include <sys/stat.h>

using namespace controls;
using namespace Qt::StringLiterals;

namespace {

const QString recordsName = u"计算记录.txt"_s;
const QString settingsName = u"配置.ini"_s;

// The running program in a folder of its own, its files written beforehand.
struct Program
{
    QTemporaryDir dir;
    Application app{dir.path()};

    explicit Program(const QByteArray &settings = {}, const QByteArray &records = {})
    {
        if (!settings.isEmpty())
            writeFile(settingsName, settings);
        if (!records.isEmpty())
            writeFile(recordsName, records);
        app.mainWindow().open();
        app.startUp();
    }
    void writeFile(const QString &name, const QByteArray &bytes)
    {
        QFile file(dir.filePath(name));
        QVERIFY(file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size());
    }
    QByteArray fileBytes(const QString &name) const
    {
        return filecodec::readWholeFile(dir.filePath(name));
    }
    MainWindow &window() { return app.mainWindow(); }
    AppState &state() { return app.state(); }
};

QString repeated(QStringView text, int times)
{
    return text.toString().repeated(times);
}

QByteArray gbk(const QString &text)
{
    return filecodec::encode(text);
}

// Puts the text on the clipboard and pastes it with Ctrl+V, as a user does.
void paste(QWidget *box, const QString &text)
{
    QGuiApplication::clipboard()->setText(text);
    QTest::keySequence(box, QKeySequence::Paste);
}

} // namespace

class TestBadInput : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { setUpApplicationLook(); }

    void pastedExpression_data();
    void pastedExpression();
    void historyLine_data();
    void historyLine();
    void recordsFile_data();
    void recordsFile();
    void settingsValue_data();
    void settingsValue();
    void settingsFileAsAWhole_data();
    void settingsFileAsAWhole();
    void keypadBox_data();
    void keypadBox();
    void specialFiles_data();
    void specialFiles();
};

// Pasted into the expression box, then Enter, with two decimal places chosen.
void TestBadInput::pastedExpression_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("result"); // empty: rejected, nothing changes

    for (const HostileText &row : hostileTexts())
        QTest::newRow(row.name) << row.text << row.result;
}

void TestBadInput::pastedExpression()
{
    QFETCH(QString, text);
    QFETCH(QString, result);

    Program p;
    MainWindow &w = p.window();
    setListIndex(w.decimalPlacesList(), 1); // "2"
    QLineEdit *box = w.expressionBox();
    setText(w.historyBox(), u"1+1=2\r\n"_s);
    p.state().lastResult = u"2"_s;
    setFocus(box);
    paste(box, text);
    QCOMPARE(getText(box), text); // pasted whole, never cut
    QTest::keyClick(box, Qt::Key_Return);

    if (result.isEmpty()) {
        QCOMPARE(getText(box), text);
        QCOMPARE(getTextColour(box), blue);
        QCOMPARE(getText(w.historyBox()), u"1+1=2\r\n"_s);
        QCOMPARE(p.state().lastResult, u"2"_s);
    } else {
        QCOMPARE(getText(box), result);
        QCOMPARE(getTextColour(box), red);
        QVERIFY(getText(w.historyBox()).endsWith(u'=' + result + u"\r\n"_s));
        QCOMPARE(p.state().lastResult, result);
    }
}

// The history box holds the text, the caret at its end; Enter evaluates the caret's line.
void TestBadInput::historyLine_data()
{
    QTest::addColumn<QString>("history");
    QTest::addColumn<QString>("after"); // the box's text after Enter

    QTest::newRow("control characters") << u"1\u0001+2"_s << u"1\u0001+2\r\n"_s;
    QTest::newRow("zero character") << u"1+\u00002"_s << u"1+\u00002\r\n"_s;
    QTest::newRow("a lone CR is a line break: the last line counts")
        << u"x\r3*3"_s << u"x\r\n3*3=9\r\n"_s;
    QTest::newRow("a line separator inside the line") << u"1+\u20282"_s << u"1+\u20282\r\n"_s;
    QTest::newRow("outside GBK") << u"😀"_s << u"😀\r\n"_s;
    QTest::newRow("a million nested parentheses")
        << repeated(u"(", 1'000'000) + u"1"_s + repeated(u")", 1'000'000)
        << repeated(u"(", 1'000'000) + u"1"_s + repeated(u")", 1'000'000) + u"\r\n"_s;
    QTest::newRow("a million operators") << u"0"_s + repeated(u"+1", 1'000'000)
                                         << u"0"_s + repeated(u"+1", 1'000'000) + u"=1000000\r\n"_s;
    QTest::newRow("only blanks") << u"  \t "_s << u"  \t \r\n"_s;
    QTest::newRow("full-width number to a power") << u"２^10"_s << u"２^10=1024\r\n"_s;
    QTest::newRow("root and sine") << u"√(16)+sin(30)"_s << u"√(16)+sin(30)=4.5\r\n"_s;
}

void TestBadInput::historyLine()
{
    QFETCH(QString, history);
    QFETCH(QString, after);

    Program p;
    QPlainTextEdit *box = p.window().historyBox();
    setText(box, history);
    setFocus(box);
    box->moveCursor(QTextCursor::End);
    QTest::keyClick(box, Qt::Key_Return);
    QCOMPARE(getText(box), after);
}

// The records file as found at start-up: what the history box shows, and what a save writes.
void TestBadInput::recordsFile_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QByteArray>("saved");

    QTest::newRow("zero bytes only") << QByteArray(1000, '\0') << QString() << QByteArray();
    QTest::newRow("a lead byte cut off at the end")
        << "1+1=2\r\n\x81"_ba << u"1+1=2\r\n"_s << "1+1=2\r\n"_ba;
    QTest::newRow("a lone 0x80 (the euro sign of Windows GBK)")
        << "5\x80"_ba << u"5€"_s << "5\x80"_ba;
    QTest::newRow("only CR LF") << "\r\n"_ba.repeated(1000) << u"\r\n"_s.repeated(1000)
                                << "\r\n"_ba.repeated(1000);
    QTest::newRow("only LF") << "\n"_ba.repeated(1000) << u"\r\n"_s.repeated(1000)
                             << "\r\n"_ba.repeated(1000);
    QTest::newRow("only CR") << "\r"_ba.repeated(1000) << u"\r\n"_s.repeated(1000)
                             << "\r\n"_ba.repeated(1000);
    QTest::newRow("one 4 MB line") << "1+1"_ba.repeated(1'400'000) << u"1+1"_s.repeated(1'400'000)
                                   << "1+1"_ba.repeated(1'400'000);
    // U+2029 (GB18030 81 36 A6 36) separates paragraphs: the box shows a line break there, and
    // saves it as one.
    QTest::newRow("paragraph separator") << "1\x81\x36\xA6\x36"
                                            "2"_ba
                                         << u"1\r\n2"_s << "1\r\n2"_ba;
    // A file written as UTF-8 reads as other characters; its bytes come back from a save except
    // those that make no GBK character (here the last byte of 真), which come back as the
    // replacement character.
    const QByteArray utf8 = u"配置=真\r\n"_s.toUtf8();
    QTest::newRow("a UTF-8 file") << utf8 << filecodec::decode(utf8)
                                  << "\xE9\x85\x8D\xE7\xBD\xAE=\xE7\x9C\x84\x31\xA4\x37\r\n"_ba;
    QByteArray binary;
    for (int i = 1; i < 256; ++i)
        binary += char(i);
    QTest::newRow("every byte value but zero") << binary
                                               << filecodec::decode(binary)
                                                      .replace(u"\r\n"_s, u"\n"_s)
                                                      .replace(u'\r', u'\n')
                                                      .replace(u'\n', u"\r\n"_s)
                                               << QByteArray("(whatever the text encodes to)");
}

void TestBadInput::recordsFile()
{
    QFETCH(QByteArray, file);
    QFETCH(QString, shown);
    QFETCH(QByteArray, saved);

    Program p({}, file);
    QPlainTextEdit *box = p.window().historyBox();
    QCOMPARE(getText(box), shown);
    saveRecords(p.window(), p.state());
    if (saved == "(whatever the text encodes to)")
        saved = filecodec::encode(shown);
    QCOMPARE(p.fileBytes(recordsName), saved);
}

// One hand-edited item in an otherwise empty settings file, and what the program makes of it.
void TestBadInput::settingsValue_data()
{
    QTest::addColumn<QString>("section");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QByteArray>("value");
    QTest::addColumn<QString>("outcome");

    const QByteArray huge = "99999999999999999999";
    const QByteArray binary("\x01\x02\xff\x7f", 4);
    const QByteArray megabyte(1 << 20, '7');
    const QSize screen = QGuiApplication::primaryScreen()->geometry().size();

    // 保留位数: the list's index; an index outside the list leaves it without a choice, and
    // results are then rounded to whole numbers.
    const auto places = [&](const char *name, const QByteArray &value, const char *outcome) {
        QTest::addRow("保留位数: %s", name)
            << u"保留位数"_s << u"保留位数"_s << value << QString::fromUtf8(outcome);
    };
    places("huge", huge, "index -1, 0 places");
    places("negative", "-5", "index -1, 0 places");
    places("not a number", "abc", "index 0, 1 places");
    places("fraction", "3.9", "index 3, 4 places");
    places("beyond the double range", "1e999", "index -1, 0 places");
    places("binary", binary, "index 0, 1 places");
    places("a megabyte of digits", megabyte, "index -1, 0 places");
    places("blanks around", " 4 ", "index 4, 5 places");

    // Flags: only the exact text 真 ticks, blanks around it aside.
    const auto flag = [&](const char *name, const QByteArray &value, const char *outcome) {
        QTest::addRow("总在最前: %s", name)
            << u"总在最前"_s << u"总在最前"_s << value << QString::fromUtf8(outcome);
    };
    flag("真 and a blank", gbk(u"真 "_s), "ticked");
    flag("真 in UTF-8", u"真"_s.toUtf8(), "unticked");
    flag("binary", binary, "unticked");
    flag("a megabyte of 真", gbk(u"真"_s.repeated(1 << 19)), "unticked");
    flag("quoted 真", gbk(u"\"真\""_s), "ticked");

    // Window position: used only strictly inside the screen, otherwise the window stays at
    // its designed place (50, 50).
    const auto left = [&](const char *name, const QByteArray &value, const char *outcome) {
        QTest::addRow("窗口左边: %s", name)
            << u"保存窗口位置"_s << u"窗口左边"_s << value << QString::fromUtf8(outcome);
    };
    left("largest int", "2147483647", "50,50");
    left("beyond int", "2147483648", "50,50");
    left("smallest int", "-2147483648", "50,50");
    left("beyond the double range", "1e999", "50,50");
    left("minus beyond the double range", "-1e999", "50,50");
    left("not a number", "nan", "50,50");
    left("binary", binary, "50,50");
    left("a megabyte of digits", megabyte, "50,50");
    left("fraction", "100.9", "100,100");
    left("blanks around", " 120 ", "120,100");
    left("just inside the screen", QByteArray::number(screen.width() - 1),
         qPrintable(QString::number(screen.width() - 1) + u",100"_s));

    // The history box's font: sizes from 1 to 200 and colours of three bytes are applied,
    // anything else leaves the designed font; any face name is taken as it stands.
    const auto size = [&](const char *name, const QByteArray &value, const char *outcome) {
        QTest::addRow("文字大小: %s", name)
            << u"字体设置"_s << u"文字大小"_s << value << QString::fromUtf8(outcome);
    };
    size("huge", huge, "designed");
    size("fraction", "12.7", "12");
    size("binary", binary, "designed");
    size("a megabyte of digits", megabyte, "designed");
    QTest::addRow("文字颜色: huge") << u"字体设置"_s << u"文字颜色"_s << huge << u"0"_s;
    QTest::addRow("文字颜色: binary") << u"字体设置"_s << u"文字颜色"_s << binary << u"0"_s;
    QTest::addRow("文字字体: control characters")
        << u"字体设置"_s << u"文字字体"_s << QByteArray("A\x01\x1b[0m") << u"A\u0001\u001b[0m"_s;
    QTest::addRow("文字字体: a megabyte")
        << u"字体设置"_s << u"文字字体"_s << QByteArray(1 << 20, 'F') << u"F x 1048576"_s;

    // 显示键盘: the keypad opens only for the integer 1.
    const auto keypad = [&](const char *name, const QByteArray &value, const char *outcome) {
        QTest::addRow("显示键盘: %s", name)
            << u"显示键盘"_s << u"显示键盘"_s << value << QString::fromUtf8(outcome);
    };
    keypad("1 with blanks", " 1 ", "1 open");
    keypad("1.9 is truncated", "1.9", "1 open");
    keypad("a number then letters", "1abc", "1 open");
    keypad("2", "2", "2 closed");
    keypad("huge", huge, "2147483647 closed");
    keypad("negative", "-1", "-1 closed");
    keypad("binary", binary, "0 closed");

    // The skin: an index outside the list leaves it without a choice; any file name is kept as
    // the skin's name, and one the program does not know draws no skin.
    QTest::addRow("组合框2现行选中项: huge")
        << u"皮肤文件"_s << u"组合框2现行选中项"_s << huge << u"-1"_s;
    QTest::addRow("组合框2现行选中项: negative")
        << u"皮肤文件"_s << u"组合框2现行选中项"_s << "-3"_ba << u"-1"_s;
    QTest::addRow("皮肤文件: a megabyte")
        << u"皮肤文件"_s << u"皮肤文件"_s << QByteArray(1 << 20, 's') << u"s x 1048576"_s;
    QTest::addRow("皮肤文件: a path outside the folder")
        << u"皮肤文件"_s << u"皮肤文件"_s << "../../etc/passwd"_ba << u"../../etc/passwd"_s;
}

void TestBadInput::settingsValue()
{
    QFETCH(QString, section);
    QFETCH(QString, key);
    QFETCH(QByteArray, value);
    QFETCH(QString, outcome);

    QByteArray file = gbk(u'[' + section + u"]\r\n"_s + key + u'=') + value + "\r\n";
    if (key == u"窗口左边")
        file += gbk(u"窗口顶边=100\r\n"_s);
    Program p(file);
    MainWindow &w = p.window();

    QString seen;
    if (section == u"保留位数") {
        seen = u"index %1, %2 places"_s.arg(getListIndex(w.decimalPlacesList()))
                   .arg(p.state().decimalPlaces);
    } else if (section == u"总在最前") {
        seen = getChecked(w.alwaysOnTopBox()) ? u"ticked"_s : u"unticked"_s;
    } else if (section == u"保存窗口位置") {
        const Bounds bounds = getBounds(&w);
        seen = u"%1,%2"_s.arg(bounds.left).arg(bounds.top);
    } else if (key == u"文字大小") {
        Program fresh;
        const int designed = getFontSize(fresh.window().historyBox());
        const int size = getFontSize(w.historyBox());
        seen = size == designed ? u"designed"_s : QString::number(size);
    } else if (key == u"文字颜色") {
        seen = QString::number(getTextColour(w.historyBox()));
    } else if (key == u"文字字体") {
        const QString face = getFontFace(w.historyBox());
        seen = face.size() > 1000 ? face.left(1) + u" x "_s + QString::number(face.size()) : face;
    } else if (section == u"显示键盘") {
        seen = QString::number(p.state().keypadShown) +
               (p.app.keypad().windowExists() ? u" open"_s : u" closed"_s);
    } else if (key == u"组合框2现行选中项") {
        seen = QString::number(getListIndex(w.skinList()));
    } else if (key == u"皮肤文件") {
        const QString &skin = p.state().skinFile;
        seen = skin.size() > 1000 ? skin.left(1) + u" x "_s + QString::number(skin.size()) : skin;
    }
    QCOMPARE(seen, outcome);
}

// Settings files damaged as a whole. Start-up uses what it can read and defaults for the rest;
// a save then writes every item again, so that the file reads back as saved.
void TestBadInput::settingsFileAsAWhole_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<int>("placesIndex"); // 保留位数 as loaded: 0 is the default

    const QByteArray items = gbk(u"[保留位数]\r\n保留位数=3\r\n[总在最前]\r\n总在最前=真\r\n"_s);
    QByteArray binary;
    for (int i = 0; i < 4096; ++i)
        binary += char((i * 37 + 11) % 256);

    QTest::newRow("binary") << binary << 0;
    QTest::newRow("zero bytes only") << QByteArray(4096, '\0') << 0;
    QTest::newRow("only line breaks") << "\r\n\n\r"_ba.repeated(10000) << 0;
    QTest::newRow("a zero byte inside an item's line")
        << gbk(u"[保留位数]\r\n保留位数=3"_s) + '\0' + "7\r\n"
        << 3;
    QTest::newRow("a 1 MB line before the items") << QByteArray(1 << 20, 'x') + "\r\n" + items << 3;
    QTest::newRow("saved as UTF-8 with a byte-order mark")
        << "\xEF\xBB\xBF"_ba + u"[保留位数]\r\n保留位数=3\r\n"_s.toUtf8() << 0;
    QTest::newRow("saved as UTF-16")
        << QByteArray("\xFF\xFE") +
               QByteArray(reinterpret_cast<const char *>(u"[保留位数]\r\n保留位数=3\r\n"), 2 * 15)
        << 0;
    QTest::newRow("LF line ends and blanks")
        << "\n"_ba + gbk(u" [ 保留位数 ] \n 保留位数 = 3 \n"_s) << 3;
}

void TestBadInput::settingsFileAsAWhole()
{
    QFETCH(QByteArray, file);
    QFETCH(int, placesIndex);

    Program p(file);
    MainWindow &w = p.window();
    QCOMPARE(getListIndex(w.decimalPlacesList()), placesIndex);

    setListIndex(w.decimalPlacesList(), 6);
    setChecked(w.alwaysOnTopBox(), true);
    saveSettings(w, p.state());
    const QString path = p.dir.filePath(settingsName);
    QCOMPARE(inifile::readItem(path, u"保留位数"_s, u"保留位数"_s), u"6"_s);
    QCOMPARE(inifile::readItem(path, u"总在最前"_s, u"总在最前"_s), u"真"_s);
    Program again(p.fileBytes(settingsName));
    QCOMPARE(getListIndex(again.window().decimalPlacesList()), 6);
    QVERIFY(getChecked(again.window().alwaysOnTopBox()));
}

// Typed or pasted into the keypad box, then a key, with two decimal places.
void TestBadInput::keypadBox_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("keys"); // stored names; "=" types the exponent first
    QTest::addColumn<QString>("shown");

    const QString error = u"错误！除数为0"_s;
    QTest::newRow("a megabyte of digits, square root")
        << repeated(u"9", 1 << 20) << QStringList{u"开方键"_s} << u"无穷大"_s;
    QTest::newRow("400 nines squared")
        << repeated(u"9", 400) << QStringList{u"乘方键"_s} << u"无穷大"_s;
    QTest::newRow("minus and points only, reciprocal")
        << u"-.-."_s << QStringList{u"倒数键"_s} << error;
    QTest::newRow("two minus signs read as 0") << u"--5"_s << QStringList{u"开方键"_s} << u"0"_s;
    QTest::newRow("a trailing minus is ignored") << u"5-"_s << QStringList{u"乘方键"_s} << u"25"_s;
    QTest::newRow("exponent form refused") << u"1e5"_s << QStringList{u"开方键"_s} << u"1e5"_s;
    QTest::newRow("outside GBK refused") << u"4😀"_s << QStringList{u"开方键"_s} << u"4😀"_s;
    QTest::newRow("zero character refused")
        << u"4\u0000"_s << QStringList{u"开方键"_s} << u"4\u0000"_s;
    QTest::newRow("just above the reciprocal's threshold")
        << u"0.00000010000000001"_s << QStringList{u"倒数键"_s} << u"10000000"_s;
    QTest::newRow("tan of 90 written with a point")
        << u"90."_s << QStringList{u"tan键"_s} << u"22273405433.95"_s;
    QTest::newRow("power with a megabyte exponent")
        << u"2"_s << QStringList{u"次方键"_s, repeated(u"9", 1 << 20)} << u"无穷大"_s;
    QTest::newRow("power with letters as exponent")
        << u"2"_s << QStringList{u"次方键"_s, u"abc"_s} << u"1"_s;
    QTest::newRow("power base with carets")
        << u"^^3^"_s << QStringList{u"次方键"_s, u"2"_s} << u"0"_s;
}

void TestBadInput::keypadBox()
{
    QFETCH(QString, text);
    QFETCH(QStringList, keys);

    Program p;
    p.state().decimalPlaces = 2;
    p.window().onToolbarClicked(6); // opens the keypad
    KeypadWindow *keypad = p.app.keypad().window();
    QVERIFY(keypad);
    QLineEdit *box = keypad->keypadBox();
    setText(box, text);
    for (qsizetype i = 0; i < keys.size(); ++i) {
        if (i > 0 && keys[i - 1] == u"次方键") {
            // The exponent is typed after the power key, and Enter completes the power.
            setText(box, keys[i]);
            setFocus(box);
            QTest::keyClick(box, Qt::Key_Return);
            continue;
        }
        QPushButton *key = keypad->key(keys[i]);
        QVERIFY2(key, qPrintable(keys[i]));
        QTest::mouseClick(key, Qt::LeftButton);
    }
    QTEST(getText(box), "shown");
}

QTEST_MAIN(TestBadInput)
// Something other than a regular file where a file belongs, for both files at once: start-up
// carries on at once with the defaults and an empty history (a FIFO would block a plain read
// until something writes into it), and no save replaces it.
void TestBadInput::specialFiles_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("a FIFO") << u"fifo"_s;
    QTest::newRow("a folder") << u"folder"_s;
    QTest::newRow("a link to an endless device") << u"device"_s;
}

void TestBadInput::specialFiles()
{
    QFETCH(QString, kind);
    QTemporaryDir dir;
    const QStringList paths = {dir.filePath(settingsName), dir.filePath(recordsName)};
    for (const QString &path : paths) {
        const QByteArray native = QFile::encodeName(path);
        if (kind == u"fifo")
            QVERIFY(::mkfifo(native.constData(), 0644) == 0);
        else if (kind == u"folder")
            QVERIFY(QDir().mkdir(path));
        else
            QVERIFY(QFile::link(u"/dev/zero"_s, path));
    }

    Application app(dir.path());
    app.mainWindow().open();
    app.startUp();
    MainWindow &w = app.mainWindow();
    QCOMPARE(getListIndex(w.decimalPlacesList()), 0);
    QCOMPARE(getText(w.historyBox()), QString());

    setText(w.historyBox(), u"1+1=2"_s);
    saveRecords(w, app.state());
    saveSettings(w, app.state());
    for (const QString &path : paths) {
        const QFileInfo file(path);
        QVERIFY2(kind == u"fifo"     ? !file.isSymLink() && !file.isFile() && !file.isDir()
                 : kind == u"folder" ? file.isDir()
                                     : file.isSymLink() && file.symLinkTarget() == u"/dev/zero",
                 qPrintable(path));
    }
    QCOMPARE(QDir(dir.path())
                 .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot)
                 .size(),
             2);
}

#include "tst_badinput.moc"
