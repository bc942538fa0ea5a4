#pragma once

#include <QByteArray>
#include <QString>
#include <QStringView>

// Bytes of the program's two files (the records file and the settings file): GB18030 text,
// which is byte-identical to GBK for every GBK character and keeps every other character. The
// one exception is the euro sign: the Windows GBK code page writes it as the single byte 0x80,
// GB18030 as A2 E3, and reads 0x80 as invalid.
namespace filecodec {

// Text of the bytes, cut at the first zero byte; invalid sequences become U+FFFD (a sequence cut
// short by the end of the bytes is dropped).
QString decode(const QByteArray &bytes);

// GB18030 bytes of the text, without a byte-order mark.
QByteArray encode(QStringView text);

// The whole file, or no bytes when it is missing, cannot be read or is not a regular file (a
// folder, a FIFO, a device).
QByteArray readWholeFile(const QString &path);

// Replaces the file's content by writing a temporary file beside it, syncing it and renaming it
// over the file once every byte is written; on any failure the previous file stays as it was.
// A symbolic link keeps pointing at its updated target, and an existing file keeps its
// permissions. Refused for a read-only file and for anything but a regular file (a folder, a
// FIFO, a device). The temporary file is named ".kestrum-calc-<file name>-XXXXXX" (six random
// letters or digits); a save killed half-way leaves it behind, and the next save of the same
// file removes it. No other file is ever touched.
bool writeFileAtomically(const QString &path, const QByteArray &data);

} // namespace filecodec
