#!/usr/bin/python3
# Prints what a spreadsheet reader finds in a workbook, as the independent
# check of the grids' export: the sheet names, then one line per filled cell:
# "<row> <col> <type> <number format> <value>", the value repr'd.
import sys

import openpyxl

book = openpyxl.load_workbook(sys.argv[1])
print("sheets", "|".join(book.sheetnames))
for sheet in book.worksheets:
    for row in sheet.iter_rows():
        for cell in row:
            if cell.value is None:
                continue
            kind = "number" if isinstance(cell.value, (int, float)) else type(cell.value).__name__
            print(cell.row, cell.column, kind, cell.number_format, repr(cell.value))
