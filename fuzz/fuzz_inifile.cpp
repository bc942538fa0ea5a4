// SPDX-FileCopyrightText: 2026 The Kestrum Calculator developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The settings file's item layer on any file bytes: reading never crashes; writing an item
// changes that item's line alone (or inserts lines, leaving every other line byte for byte) and
// a read after the write returns the value written. Now and then the same goes through a real
// file with writeItem and readItem.

#include "filecodec.h"
#include "fuzzsupport.h"
#include "inifile.h"
#include "settings.h"

#include <QDir>
#include <QFile>
#include <QList>
#include <QTemporaryDir>

#include <cctype>
#include <optional>

using namespace Qt::StringLiterals;

namespace {

struct Item
{
    QString section;
    QString key;
};

// The items the program stores, as the settings model declares them, and one of no meaning.
QList<Item> itemsToWrite()
{
    QList<Item> items;
    for (const Settings::Declaration &declared : Settings::declarations()) {
        if (declared.section)
            items.append({QString::fromUtf16(declared.section), QString::fromUtf16(declared.key)});
    }
    items.append({u"A"_s, u"x"_s});
    return items;
}

const QList<Item> programItems = itemsToWrite();

// Blanks around names and values are what the classic profile functions skip: the characters
// that C's isspace() calls blanks in the "C" locale. No name or value written holds a line feed.
QStringView trimmed(QStringView text)
{
    const auto blank = [](QChar c) {
        return c.unicode() < 0x80 && std::isspace(static_cast<unsigned char>(c.unicode()));
    };
    while (!text.isEmpty() && blank(text.front()))
        text = text.sliced(1);
    while (!text.isEmpty() && blank(text.back()))
        text.chop(1);
    return text;
}

// What a read gives back for a written value: blanks around it are not part of it, and a pair
// of matching quotes around it is taken off.
QString readBack(QStringView value)
{
    const QStringView text = trimmed(value);
    if (text.size() >= 2 && (text.front() == u'"' || text.front() == u'\'') &&
        text.back() == text.front())
        return text.sliced(1, text.size() - 2).toString();
    return text.toString();
}

// Names that a program could choose and read back: no blanks around them, no line break, no
// zero character, and a key that neither holds '=' nor looks like a comment or a header.
bool usableName(const QString &name, bool isKey)
{
    if (name.isEmpty() || trimmed(name).size() != name.size() || name.contains(u'\n') ||
        name.contains(u'\r') || name.contains(QChar(0)))
        return false;
    return !isKey || (!name.contains(u'=') && name.front() != u';' && name.front() != u'[');
}

struct Line
{
    QByteArray text;
    QByteArray lineBreak;
    bool operator==(const Line &) const = default;
};

QList<Line> lines(const QByteArray &content)
{
    QList<Line> result;
    qsizetype begin = 0;
    while (begin < content.size()) {
        const qsizetype feed = content.indexOf('\n', begin);
        if (feed < 0) {
            result.append({content.sliced(begin), {}});
            break;
        }
        const qsizetype textEnd = feed > begin && content[feed - 1] == '\r' ? feed - 1 : feed;
        result.append(
            {content.sliced(begin, textEnd - begin), content.sliced(textEnd, feed + 1 - textEnd)});
        begin = feed + 1;
    }
    return result;
}

// The write kept every other line: either one line changed in place, or new lines
// ending in CR LF were inserted at one place (the line before them gaining a line break if it
// was the file's last line and had none).
bool keepsOtherLines(const QByteArray &before, const QByteArray &after)
{
    const QList<Line> old = lines(before);
    const QList<Line> now = lines(after);
    if (old.size() == now.size()) {
        // The item's line keeps its break, unless blanks kept before the new value end in a CR
        // that then joins the line's LF: that line may differ in its break as well.
        int changed = 0;
        for (qsizetype i = 0; i < old.size(); ++i)
            changed += old[i] != now[i];
        return changed <= 1;
    }
    if (now.size() < old.size())
        return false;
    const qsizetype inserted = now.size() - old.size();
    qsizetype k = 0;
    while (k < old.size() && old[k] == now[k])
        ++k;
    // The file's last line without a line break may have gained one.
    if (k == old.size() - 1 && old[k].lineBreak.isEmpty() && old[k].text == now[k].text &&
        now[k].lineBreak == "\r\n")
        ++k;
    for (qsizetype i = k; i < old.size(); ++i) {
        if (old[i] != now[i + inserted])
            return false;
    }
    for (qsizetype i = k; i < k + inserted; ++i) {
        if (now[i].lineBreak != "\r\n")
            return false;
    }
    return true;
}

QByteArray describe(const QByteArray &content, const Item &item, const QString &value)
{
    return "content: " + content.toHex(' ') + "\nsection: " + item.section.toUtf8() +
           "\nkey: " + item.key.toUtf8() + "\nvalue: " + value.toUtf8().toHex(' ');
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    fuzzsupport::Fields fields(data, size);
    const std::uint8_t selector = fields.byte();
    const QString value = filecodec::decode(fields.field());
    Item item = programItems[(selector & 0x3f) % programItems.size()];
    if (selector & 0x40) {
        // Names of the fuzzer's own choosing, from two more fields.
        const QString section = filecodec::decode(fields.field());
        const QString key = filecodec::decode(fields.field());
        if (usableName(section, false))
            item.section = section;
        if (usableName(key, true))
            item.key = key;
    }
    const Item &other = programItems[fields.byte() % programItems.size()];
    const QByteArray content = fields.rest();

    (void)inifile::valueIn(content, item.section, item.key);
    const std::optional<QByteArray> written =
        inifile::withValue(content, item.section, item.key, value);
    const bool storable = !value.contains(u'\n') && !value.contains(u'\r');
    FUZZ_CHECK(written.has_value() == storable, describe(content, item, value));
    if (!written)
        return 0;
    FUZZ_CHECK(keepsOtherLines(content, *written),
               describe(content, item, value) + "\nwritten: " + written->toHex(' '));
    const QString after = inifile::valueIn(*written, item.section, item.key);
    FUZZ_CHECK(after == readBack(value), describe(content, item, value) + "\nwritten: " +
                                             written->toHex(' ') + "\nread: " + after.toUtf8());
    // Writing over a value written before works the same way.
    const std::optional<QByteArray> again =
        inifile::withValue(*written, item.section, item.key, after);
    FUZZ_CHECK(again && keepsOtherLines(*written, *again) &&
                   inifile::valueIn(*again, item.section, item.key) == readBack(after),
               describe(content, item, value));
    // Another item keeps its value (one per input: each read parses the whole content).
    if (other.section.compare(item.section, Qt::CaseInsensitive) != 0 ||
        other.key.compare(item.key, Qt::CaseInsensitive) != 0)
        FUZZ_CHECK(inifile::valueIn(content, other.section, other.key) ==
                       inifile::valueIn(*written, other.section, other.key),
                   describe(content, item, value) + "\nother: " + other.key.toUtf8());

    // Through a file, for one input in eight: the same bytes, and the same value read.
    if ((selector & 0x80) && (size % 8) == 0) {
        // A folder of its own each time: libFuzzer may end the process without running
        // destructors, and nothing may be left behind.
        const QTemporaryDir dir;
        const QString path = dir.filePath(u"配置.ini"_s);
        QFile file(path);
        FUZZ_CHECK(file.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
                       file.write(content) == content.size(),
                   QByteArray("cannot prepare the scratch file"));
        file.close();
        FUZZ_CHECK(inifile::writeItem(path, item.section, item.key, value),
                   describe(content, item, value));
        FUZZ_CHECK(filecodec::readWholeFile(path) == *written, describe(content, item, value));
        FUZZ_CHECK(inifile::readItem(path, item.section, item.key) == after,
                   describe(content, item, value));
        FUZZ_CHECK(QDir(dir.path()).entryList(QDir::Files).size() == 1,
                   QByteArray("a temporary file was left behind"));
    }
    return 0;
}
