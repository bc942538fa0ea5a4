// SPDX-FileCopyrightText: 2026 The Kestrum Calculator developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QByteArray>
#include <QString>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

// Helpers shared by the fuzz targets: a check that stops the run with a message (libFuzzer
// then saves the input), and the texts that a byte string stands for.
namespace fuzzsupport {

[[noreturn]] inline void fail(const char *file, int line, const char *condition,
                              const QByteArray &detail)
{
    std::fprintf(stderr, "%s:%d: check failed: %s\n%s\n", file, line, condition,
                 detail.constData());
    std::abort();
}

// The bytes read as UTF-8 (invalid sequences become U+FFFD), as the text a paste gives.
inline QString utf8Text(const std::uint8_t *data, std::size_t size)
{
    return QString::fromUtf8(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
}

// The bytes read as UTF-16 code units in little-endian order, lone surrogates included: any
// text a widget can hold.
inline QString utf16Text(const std::uint8_t *data, std::size_t size)
{
    QString text(static_cast<qsizetype>(size / 2), Qt::Uninitialized);
    for (std::size_t i = 0; i + 1 < size; i += 2)
        text[static_cast<qsizetype>(i / 2)] =
            QChar(static_cast<char16_t>(data[i] | (data[i + 1] << 8)));
    return text;
}

// Splits the input into fields from the front; each field is a length byte and that many bytes
// (cut short at the end of the input). What is left after the fields is the rest.
class Fields
{
public:
    Fields(const std::uint8_t *data, std::size_t size) : m_data(data), m_size(size) {}

    std::uint8_t byte()
    {
        if (m_size == 0)
            return 0;
        const std::uint8_t value = *m_data;
        ++m_data;
        --m_size;
        return value;
    }

    QByteArray field()
    {
        std::size_t length = byte();
        if (length > m_size)
            length = m_size;
        const QByteArray value(reinterpret_cast<const char *>(m_data),
                               static_cast<qsizetype>(length));
        m_data += length;
        m_size -= length;
        return value;
    }

    QByteArray rest() const
    {
        return QByteArray(reinterpret_cast<const char *>(m_data), static_cast<qsizetype>(m_size));
    }

private:
    const std::uint8_t *m_data;
    std::size_t m_size;
};

} // namespace fuzzsupport

#define FUZZ_CHECK(condition, detail)                                                              \
    do {                                                                                           \
        if (!(condition))                                                                          \
            fuzzsupport::fail(__FILE__, __LINE__, #condition, (detail));                           \
    } while (false)
