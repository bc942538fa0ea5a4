// SPDX-FileCopyrightText: 2026 The Kestrum Calculator developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QByteArray>
#include <QString>
#include <QStringView>

// Bytes of the program's two files (the records file and the settings file): GB18030 text,
// which is byte-identical to GBK for every GBK character and keeps every other character. The
// one exception is the euro sign, written as the single byte 0x80 as the Windows GBK code page
// (936) does, so that files from that platform's tools survive a load and a save byte for byte;
// GB18030's own A2 E3 still reads as the euro sign.
namespace filecodec {

// Text of the bytes, cut at the first zero byte; invalid sequences become U+FFFD (a sequence cut
// short by the end of the bytes, or by a euro byte, is dropped).
QString decode(const QByteArray &bytes);

// GB18030 bytes of the text, the euro sign as 0x80, without a byte-order mark. Zero characters
// are left out: decode stops at a zero byte.
QByteArray encode(QStringView text);

// The whole file, or no bytes when it is missing, cannot be read or is not a regular file (a
// folder, a FIFO, a device).
QByteArray readWholeFile(const QString &path);

// Replaces the file's content by writing a temporary file beside it, syncing it and renaming it
// over the file once every byte is written, then syncing the folder so that the rename is on
// disk when the save returns; on any failure the previous file stays as it was (a failed sync of
// the folder is none: the file has been replaced).
// A symbolic link keeps pointing at its updated target, and an existing file keeps its
// permissions. Refused for a read-only file and for anything but a regular file (a folder, a
// FIFO, a device). The temporary file is named ".kestrum-calc-<file name>-XXXXXX" (six random
// letters or digits); a save killed half-way leaves it behind, and the next save of the same
// file removes it. No other file is ever touched.
bool writeFileAtomically(const QString &path, const QByteArray &data);

} // namespace filecodec
