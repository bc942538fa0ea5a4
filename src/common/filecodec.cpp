// SPDX-FileCopyrightText: 2026 The Kestrum Calculator developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "filecodec.h"

#include <algorithm>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QStringDecoder>
#include <QStringEncoder>

#include <cstdio>
#include <fcntl.h>
#include <iterator>
#include <sys/stat.h>
#include <unistd.h>

namespace filecodec {

namespace {

constexpr const char encodingName[] = "GB18030";
constexpr char euroByte = '\x80';
constexpr char16_t euroSign = u'\u20AC';

bool within(char byte, unsigned char low, unsigned char high)
{
    const auto b = static_cast<unsigned char>(byte);
    return b >= low && b <= high;
}

// Length of the GB18030 character that starts at the offset: one byte (ASCII, or a byte that
// starts no character), two (a lead byte and 40-7E or 80-FE) or four (lead, digit, lead, digit).
qsizetype characterLength(QByteArrayView bytes, qsizetype at)
{
    if (!within(bytes[at], 0x81, 0xFE) || at + 1 >= bytes.size())
        return 1;
    const char second = bytes[at + 1];
    if (within(second, 0x30, 0x39))
        return at + 3 < bytes.size() && within(bytes[at + 2], 0x81, 0xFE) &&
                       within(bytes[at + 3], 0x30, 0x39)
                   ? 4
                   : 1;
    return within(second, 0x40, 0x7E) || within(second, 0x80, 0xFE) ? 2 : 1;
}

QString decodeGb18030(QByteArrayView bytes)
{
    // Invalid sequences become U+FFFD, except a multi-byte sequence cut short by the very end
    // of the bytes: ICU holds it back and it is dropped.
    QStringDecoder decoder(encodingName, QStringDecoder::Flag::Stateless);
    return decoder.decode(bytes);
}

} // namespace

QString decode(const QByteArray &bytes)
{
    // The files are plain text: whatever follows a zero byte is not part of it.
    const qsizetype zero = bytes.indexOf('\0');
    const QByteArrayView text =
        zero < 0 ? QByteArrayView(bytes) : QByteArrayView(bytes).first(zero);
    // 0x80 where a character starts is the euro sign of the Windows GBK code page (inside a
    // two-byte character it is an ordinary second byte); the rest is GB18030.
    QString decoded;
    qsizetype pieceStart = 0;
    for (qsizetype at = 0; at < text.size(); at += characterLength(text, at)) {
        if (text[at] == euroByte) {
            decoded += decodeGb18030(text.sliced(pieceStart, at - pieceStart));
            decoded += euroSign;
            pieceStart = at + 1;
        }
    }
    decoded += decodeGb18030(text.sliced(pieceStart));
    return decoded;
}

QByteArray encode(QStringView text)
{
    // A reader stops at the first zero byte, so a zero character (a pasted one in the history
    // box, say) would cut everything after it from the file at the next load: leave it out.
    if (text.contains(QChar::Null)) {
        QString kept = text.toString();
        kept.remove(QChar::Null);
        return encode(kept);
    }
    QStringEncoder encoder(encodingName, QStringEncoder::Flag::Stateless);
    QByteArray encoded;
    qsizetype pieceStart = 0;
    for (qsizetype euro = text.indexOf(euroSign); euro >= 0;
         euro = text.indexOf(euroSign, pieceStart)) {
        encoded += encoder.encode(text.sliced(pieceStart, euro - pieceStart));
        encoded += euroByte;
        pieceStart = euro + 1;
    }
    encoded += encoder.encode(text.sliced(pieceStart));
    return encoded;
}

QByteArray readWholeFile(const QString &path)
{
    // Opened without blocking and checked on the open file: a FIFO in the file's place would
    // otherwise hold the program until something writes into it.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return {};
    struct stat status
    {
    };
    QFile file;
    if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode) ||
        !file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return {};
    }
    return file.readAll();
}

namespace {

// The temporary file of a save: ".kestrum-calc-<file name>-" and six random letters or digits,
// beside the file. Hidden, and named after this program and the file it replaces, so that no
// other program's or the user's own file looks like it.
const QString temporaryPrefix = QStringLiteral(".kestrum-calc-");
constexpr qsizetype randomLength = 6;

bool isRandomPart(QStringView text)
{
    return text.size() == randomLength && std::all_of(text.begin(), text.end(), [](QChar c) {
               return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'z') ||
                      (c >= u'A' && c <= u'Z');
           });
}

QString randomPart()
{
    static constexpr char16_t alphabet[] =
        u"0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ";
    QString part(randomLength, Qt::Uninitialized);
    for (QChar &c : part)
        c = QChar(alphabet[QRandomGenerator::global()->bounded(int(std::size(alphabet)) - 1)]);
    return part;
}

// The file a save replaces: a symbolic link's final target, so that the link keeps pointing at
// the updated file. A link that leads round in a circle is itself replaced by the file.
QString saveTarget(const QString &path)
{
    QFileInfo file(path);
    for (int depth = 0; depth < 128 && file.isSymLink(); ++depth)
        file.setFile(file.symLinkTarget());
    return file.isSymLink() ? QFileInfo(path).absoluteFilePath() : file.absoluteFilePath();
}

// A save killed between creating its temporary file and renaming it over the file leaves the
// temporary file behind. Each save removes those of earlier saves of the same file first, so
// that at most one is ever left; nothing else in the folder is touched.
void removeLeftoverTemporaries(const QDir &folder, const QString &fileName)
{
    const QString prefix = temporaryPrefix + fileName + u'-';
    const QStringList names =
        folder.entryList({prefix + u'*'}, QDir::Files | QDir::Hidden | QDir::NoSymLinks);
    for (const QString &name : names) {
        if (isRandomPart(QStringView(name).sliced(prefix.size())))
            QFile::remove(folder.filePath(name));
    }
}

bool writeAll(QFile &file, const QByteArray &data)
{
    // A full disk can make write() return short without setting an error: count every byte.
    qint64 written = 0;
    while (written < data.size()) {
        const qint64 n = file.write(data.constData() + written, data.size() - written);
        if (n <= 0)
            return false;
        written += n;
    }
    return file.error() == QFileDevice::NoError;
}

// A rename changes the folder, and is on disk only once the folder is: without this, a power cut
// right after a save that reported success may bring back the old file. A failure here changes
// nothing: the file has been replaced all the same.
void syncFolder(const QString &folder)
{
    const int handle =
        ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (handle < 0)
        return;
    ::fsync(handle);
    ::close(handle);
}

} // namespace

bool writeFileAtomically(const QString &path, const QByteArray &data)
{
    const QFileInfo target(saveTarget(path));
    // Only a regular file is replaced, and only one its user may write: a folder, a FIFO or a
    // device in its place, or a read-only file, stays as it is.
    if (target.exists() && (!target.isFile() || !target.isWritable()))
        return false;
    const QDir folder = target.absoluteDir();
    removeLeftoverTemporaries(folder, target.fileName());

    // A new file gets the permissions the user's umask gives any new file; an existing file's
    // permissions are kept.
    QFile temporary;
    const QString prefix = folder.filePath(temporaryPrefix + target.fileName() + u'-');
    for (int attempt = 0; attempt < 100 && !temporary.isOpen(); ++attempt) {
        temporary.setFileName(prefix + randomPart());
        if (!temporary.open(QIODevice::WriteOnly | QIODevice::NewOnly | QIODevice::Unbuffered,
                            QFileDevice::ReadUser | QFileDevice::WriteUser |
                                QFileDevice::ReadGroup | QFileDevice::WriteGroup |
                                QFileDevice::ReadOther | QFileDevice::WriteOther) &&
            !QFileInfo::exists(temporary.fileName()))
            return false; // not a name taken by chance: the folder refuses new files
    }
    if (!temporary.isOpen())
        return false;
    const bool complete = writeAll(temporary, data) &&
                          (!target.exists() || temporary.setPermissions(target.permissions())) &&
                          ::fsync(temporary.handle()) == 0;
    temporary.close();
    if (!complete || temporary.error() != QFileDevice::NoError ||
        ::rename(QFile::encodeName(temporary.fileName()).constData(),
                 QFile::encodeName(target.absoluteFilePath()).constData()) != 0) {
        temporary.remove();
        return false;
    }
    syncFolder(folder.absolutePath());
    return true;
}

} // namespace filecodec
