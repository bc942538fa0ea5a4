#include "filecodec.h"

#include <algorithm>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringDecoder>
#include <QStringEncoder>

namespace filecodec {

namespace {
constexpr const char encodingName[] = "GB18030";
}

QString decode(const QByteArray &bytes)
{
    // The files are plain text: whatever follows a zero byte is not part of it.
    const qsizetype zero = bytes.indexOf('\0');
    const QByteArrayView text =
        zero < 0 ? QByteArrayView(bytes) : QByteArrayView(bytes).first(zero);
    // One call sees the whole file. Invalid sequences become U+FFFD, except a multi-byte
    // sequence cut short by the very end of the bytes: ICU holds it back and it is dropped.
    QStringDecoder decoder(encodingName, QStringDecoder::Flag::Stateless);
    return decoder.decode(text);
}

QByteArray encode(QStringView text)
{
    QStringEncoder encoder(encodingName, QStringEncoder::Flag::Stateless);
    return encoder.encode(text);
}

QByteArray readWholeFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

namespace {

// A save killed between QSaveFile's linking of its temporary file ("name.AbC123") and the rename
// over the file leaves that temporary file beside it. Removing such leftovers before each save
// keeps them from piling up: at most the one of the latest interrupted save remains.
void removeLeftoverTemporaries(const QString &path)
{
    const QString resolved = QFileInfo(path).canonicalFilePath();
    const QFileInfo target(resolved.isEmpty() ? path : resolved);
    QDir folder = target.absoluteDir();
    const QString prefix = target.fileName() + u'.';
    const QStringList names = folder.entryList({prefix + QStringLiteral("??????")},
                                               QDir::Files | QDir::Hidden | QDir::NoSymLinks);
    for (const QString &name : names) {
        const QStringView suffix = QStringView(name).sliced(prefix.size());
        const bool random = std::all_of(suffix.begin(), suffix.end(), [](QChar c) {
            return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
        });
        if (random)
            folder.remove(name);
    }
}

} // namespace

bool writeFileAtomically(const QString &path, const QByteArray &data)
{
    removeLeftoverTemporaries(path);
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return false;
    // A full disk can make write() return short without setting an error, and commit() would
    // then replace a good file with a truncated one: check the count, and give up on any doubt.
    qint64 written = 0;
    while (written < data.size()) {
        const qint64 n = file.write(data.constData() + written, data.size() - written);
        if (n <= 0) {
            file.cancelWriting();
            return false;
        }
        written += n;
    }
    if (file.error() != QFileDevice::NoError) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

} // namespace filecodec
