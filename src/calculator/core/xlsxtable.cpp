// SPDX-FileCopyrightText: 2026 The Kestrum Calculator developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "xlsxtable.h"

#include "notebook.h"

#include <QFile>
#include <QTemporaryDir>

#include <xlsxwriter.h>

#include <cmath>

namespace xlsxtable {

namespace {

// Number cells are written by the library with 16 significant digits, which gives back the
// decimal digits of any double made from at most 15.
constexpr int numberCellDigits = 15;

void writeText(lxw_worksheet *sheet, lxw_row_t row, lxw_col_t column, const QString &text,
               lxw_format *format = nullptr)
{
    if (!text.isEmpty())
        worksheet_write_string(sheet, row, column, text.toUtf8().constData(), format);
}

} // namespace

bool fitsNumberCell(const QString &plainDigits)
{
    QStringView digits(plainDigits);
    if (digits.startsWith(u'-'))
        digits = digits.sliced(1);
    int significant = 0;
    int zeros = 0; // zeros after the last other digit, which an exponent could stand for
    bool started = false;
    for (const QChar c : digits) {
        if (c == u'.')
            continue;
        if (!c.isDigit())
            return false;
        if (c == u'0') {
            if (started)
                ++zeros;
            continue;
        }
        started = true;
        significant += zeros + 1;
        zeros = 0;
    }
    bool ok = false;
    const double value = plainDigits.toDouble(&ok);
    return ok && std::isfinite(value) && significant <= numberCellDigits;
}

std::optional<QByteArray> workbook(const QStringList &lines)
{
    // The library writes a file by name; the caller saves its bytes as every file is saved.
    const QTemporaryDir scratch;
    if (!scratch.isValid())
        return std::nullopt;
    const QString path = scratch.filePath(QStringLiteral("table.xlsx"));
    lxw_workbook *book = workbook_new(QFile::encodeName(path).constData());
    if (!book)
        return std::nullopt;
    lxw_worksheet *sheet = workbook_add_worksheet(book, "计算记录");
    lxw_format *bold = workbook_add_format(book);
    format_set_bold(bold);
    worksheet_set_column(sheet, 0, 0, 14, nullptr);
    worksheet_set_column(sheet, 1, 1, 40, nullptr);
    worksheet_set_column(sheet, 2, 2, 18, nullptr);

    const QStringList header = notebook::tableHeader();
    for (qsizetype column = 0; column < header.size(); ++column)
        writeText(sheet, 0, lxw_col_t(column), header[column], bold);
    lxw_row_t row = 1;
    for (const notebook::TableRow &line : notebook::tableRows(lines)) {
        writeText(sheet, row, 0, line.label);
        writeText(sheet, row, 1, line.expression);
        if (line.resultIsNumber && fitsNumberCell(line.result))
            worksheet_write_number(sheet, row, 2, line.result.toDouble(), nullptr);
        else
            writeText(sheet, row, 2, line.result);
        ++row;
    }
    if (workbook_close(book) != LXW_NO_ERROR)
        return std::nullopt;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    return file.readAll();
}

} // namespace xlsxtable
