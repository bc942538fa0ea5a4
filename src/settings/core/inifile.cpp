// SPDX-FileCopyrightText: 2026 The Kestrum Calculator developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "inifile.h"

#include "filecodec.h"

#include <QFileInfo>
#include <QList>

namespace inifile {

namespace {

constexpr char newLine[] = "\r\n";

// One line of the file as byte offsets: its text, then its line break ("\r\n", "\n" or none).
struct Line
{
    qsizetype begin = 0;
    qsizetype textEnd = 0;
    qsizetype end = 0;
};

QList<Line> splitLines(const QByteArray &content)
{
    // No byte of a multi-byte GB18030 character is '\n' or '\r', so lines can be cut as bytes.
    QList<Line> lines;
    qsizetype begin = 0;
    while (begin < content.size()) {
        const qsizetype feed = content.indexOf('\n', begin);
        if (feed < 0) {
            lines.append({begin, content.size(), content.size()});
            break;
        }
        const qsizetype textEnd = feed > begin && content[feed - 1] == '\r' ? feed - 1 : feed;
        lines.append({begin, textEnd, feed + 1});
        begin = feed + 1;
    }
    return lines;
}

bool isBlank(QChar c)
{
    return c == u' ' || c == u'\t' || c == u'\r' || c == u'\v' || c == u'\f';
}

QStringView trimmed(QStringView text)
{
    while (!text.isEmpty() && isBlank(text.front()))
        text = text.sliced(1);
    while (!text.isEmpty() && isBlank(text.back()))
        text.chop(1);
    return text;
}

QChar asciiLower(QChar c)
{
    return c >= u'A' && c <= u'Z' ? QChar(c.unicode() + (u'a' - u'A')) : c;
}

// Names match without regard to the case of ASCII letters; other letters must match exactly.
bool sameName(QStringView a, QStringView b)
{
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i) {
        if (asciiLower(a[i]) != asciiLower(b[i]))
            return false;
    }
    return true;
}

enum class Kind
{
    Blank,
    Comment,
    Header,
    Item,
    Other
};

struct ParsedLine
{
    Kind kind = Kind::Other;
    QString text;
    QString name;             // a header's section name, an item's key
    qsizetype valueStart = 0; // an item's value begins here in text, after '=' and blanks
};

ParsedLine parseLine(const QByteArray &content, const Line &line)
{
    ParsedLine parsed;
    parsed.text = filecodec::decode(content.sliced(line.begin, line.textEnd - line.begin));
    const QStringView text = parsed.text;
    const QStringView body = trimmed(text);
    if (body.isEmpty()) {
        parsed.kind = Kind::Blank;
    } else if (body.front() == u';') {
        parsed.kind = Kind::Comment;
    } else if (body.front() == u'[') {
        const qsizetype close = body.lastIndexOf(u']');
        if (close > 0) {
            parsed.kind = Kind::Header;
            parsed.name = trimmed(body.sliced(1, close - 1)).toString();
        }
    } else if (const qsizetype equals = text.indexOf(u'='); equals >= 0) {
        parsed.kind = Kind::Item;
        parsed.name = trimmed(text.first(equals)).toString();
        qsizetype start = equals + 1;
        while (start < text.size() && isBlank(text[start]))
            ++start;
        parsed.valueStart = start;
    }
    return parsed;
}

// Index of the header line of the first section of that name, or -1.
qsizetype findSection(const QByteArray &content, const QList<Line> &lines, QStringView section)
{
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const ParsedLine parsed = parseLine(content, lines[i]);
        if (parsed.kind == Kind::Header && sameName(parsed.name, section))
            return i;
    }
    return -1;
}

QString unquoted(QStringView value)
{
    if (value.size() >= 2 && (value.front() == u'"' || value.front() == u'\'') &&
        value.back() == value.front())
        return value.sliced(1, value.size() - 2).toString();
    return value.toString();
}

bool storable(QStringView section, QStringView key, QStringView value)
{
    const auto hasLineBreak = [](QStringView text) {
        return text.contains(u'\n') || text.contains(u'\r');
    };
    return !key.isEmpty() && !key.contains(u'=') && !hasLineBreak(section) && !hasLineBreak(key) &&
           !hasLineBreak(value);
}

} // namespace

QString valueIn(const QByteArray &content, QStringView section, QStringView key)
{
    const QList<Line> lines = splitLines(content);
    const qsizetype header = findSection(content, lines, section);
    if (header < 0)
        return {};
    for (qsizetype i = header + 1; i < lines.size(); ++i) {
        const ParsedLine parsed = parseLine(content, lines[i]);
        if (parsed.kind == Kind::Header)
            break;
        if (parsed.kind == Kind::Item && sameName(parsed.name, key))
            return unquoted(trimmed(QStringView(parsed.text).sliced(parsed.valueStart)));
    }
    return {};
}

std::optional<QByteArray> withValue(const QByteArray &content, QStringView section, QStringView key,
                                    QStringView value)
{
    if (!storable(section, key, value))
        return std::nullopt;
    const QList<Line> lines = splitLines(content);
    const bool endsWithLineBreak = content.isEmpty() || content.endsWith('\n');
    const qsizetype header = findSection(content, lines, section);
    if (header < 0) {
        QByteArray updated = content;
        if (!endsWithLineBreak)
            updated += newLine;
        updated += filecodec::encode(u'[' + section.toString() + u']');
        updated += newLine;
        updated += filecodec::encode(key.toString() + u'=' + value.toString());
        updated += newLine;
        return updated;
    }

    // The new key goes after the section's last line that is neither blank nor a comment, so
    // blank lines and comments ahead of the next section stay where they are.
    qsizetype anchor = header;
    for (qsizetype i = header + 1; i < lines.size(); ++i) {
        const ParsedLine parsed = parseLine(content, lines[i]);
        if (parsed.kind == Kind::Header)
            break;
        if (parsed.kind == Kind::Item && sameName(parsed.name, key)) {
            // Keep the line's own spelling of the key and its blanks; replace the value alone.
            const Line &line = lines[i];
            QByteArray updated = content.first(line.begin);
            updated += filecodec::encode(QStringView(parsed.text).first(parsed.valueStart));
            updated += filecodec::encode(value);
            updated += content.sliced(line.textEnd);
            return updated;
        }
        if (parsed.kind != Kind::Blank && parsed.kind != Kind::Comment)
            anchor = i;
    }
    const Line &after = lines[anchor];
    QByteArray inserted;
    if (after.end == after.textEnd)
        inserted += newLine; // the file's last line had no line break
    inserted += filecodec::encode(key.toString() + u'=' + value.toString());
    inserted += newLine;
    QByteArray updated = content;
    updated.insert(after.end, inserted);
    return updated;
}

QString readItem(const QString &path, const QString &section, const QString &key)
{
    return valueIn(filecodec::readWholeFile(path), section, key);
}

bool writeItem(const QString &path, const QString &section, const QString &key,
               const QString &value)
{
    return writeItem(path, section, key, value, path);
}

bool writeItem(const QString &path, const QString &section, const QString &key,
               const QString &value, const QString &readFrom)
{
    const QFileInfo file(readFrom);
    // A file that exists but cannot be read would otherwise be replaced by this one item.
    if (file.exists() && !file.isReadable())
        return false;
    const QByteArray content = filecodec::readWholeFile(readFrom);
    const std::optional<QByteArray> updated = withValue(content, section, key, value);
    if (!updated)
        return false;
    if (*updated == content && file.exists() && readFrom == path)
        return true; // the item already holds this value
    return filecodec::writeFileAtomically(path, *updated);
}

} // namespace inifile
