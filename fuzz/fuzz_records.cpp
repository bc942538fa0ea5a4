// SPDX-FileCopyrightText: 2026 The Kestrum Calculator developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The records file's bytes: decoding never crashes and gives text without a zero character;
// a decoded text survives a save and a load unchanged (encode then decode), so a file settles
// after its first round; and any text without zero characters or lone surrogates comes back
// from its bytes exactly.

#include "filecodec.h"
#include "fuzzsupport.h"

namespace {

QByteArray hex(const QByteArray &bytes)
{
    return bytes.toHex(' ');
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));

    const QString text = filecodec::decode(bytes);
    FUZZ_CHECK(!text.contains(QChar(0)), "bytes: " + hex(bytes));
    FUZZ_CHECK(text.isValidUtf16(), "bytes: " + hex(bytes));
    const QByteArray saved = filecodec::encode(text);
    const QString loaded = filecodec::decode(saved);
    FUZZ_CHECK(loaded == text, "bytes: " + hex(bytes) + "\nsaved: " + hex(saved));
    FUZZ_CHECK(filecodec::encode(loaded) == saved,
               "bytes: " + hex(bytes) + "\nsaved: " + hex(saved));
    // Bytes without a zero byte or an invalid sequence are their own text's encoding, except
    // for a sequence cut short at the very end (which is dropped) and GB18030's own euro sign
    // A2 E3 (written back as the single byte 0x80): both make the saved bytes shorter.
    if (!bytes.contains('\0') && !text.contains(QChar::ReplacementCharacter) &&
        saved.size() == bytes.size())
        FUZZ_CHECK(saved == bytes, "bytes: " + hex(bytes) + "\nsaved: " + hex(saved));

    // Text the history box can hold, as UTF-16 code units.
    const QString typed = fuzzsupport::utf16Text(data, size);
    if (typed.isValidUtf16() && !typed.contains(QChar(0))) {
        const QByteArray encoded = filecodec::encode(typed);
        FUZZ_CHECK(filecodec::decode(encoded) == typed,
                   "text (UTF-8): " + hex(typed.toUtf8()) + "\nencoded: " + hex(encoded));
    }
    return 0;
}
