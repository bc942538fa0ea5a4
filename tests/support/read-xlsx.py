# SPDX-FileCopyrightText: 2026 The Kestrum Calculator developers
# SPDX-License-Identifier: GPL-3.0-or-later

# Prints the cells of an .xlsx file's first sheet as a spreadsheet reads them, with openpyxl (a
# reader written apart from the program's writer): one row a line, cells apart by tabs, each
# "n:" and a number, "s:" and a text, or nothing for an empty cell. Exit status 3 when openpyxl
# is not installed.
import sys

try:
    import openpyxl
except ImportError:
    sys.exit(3)

sheet = openpyxl.load_workbook(sys.argv[1]).worksheets[0]
out = []
for row in sheet.iter_rows(min_row=1, max_row=sheet.max_row, max_col=3):
    cells = []
    for cell in row:
        value = cell.value
        if value is None:
            cells.append("")
        elif isinstance(value, bool) or not isinstance(value, (int, float, str)):
            cells.append("?:" + repr(value))
        elif isinstance(value, str):
            cells.append("s:" + value)
        elif isinstance(value, float) and value.is_integer():
            cells.append("n:%d" % value)
        else:
            cells.append("n:" + repr(value))
    out.append("\t".join(cells))
sys.stdout.buffer.write(("\n".join(out) + "\n").encode("utf-8"))
