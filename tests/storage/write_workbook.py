#!/usr/bin/python3
"""Writes a test workbook: write_workbook.py FORMAT OUT SPEC.json (FORMAT xlsx or xls).

SPEC: {"sheets": [[name, rows], ...], "parts": {part: text}, "xls_dimension": [rows, columns]}.
A cell "" is left empty, a cell "=N" is the number N, any other is that text. "parts" replaces parts of
an .xlsx archive; "xls_dimension" overwrites the dimension every sheet of an .xls declares.
"""
import json
import struct
import sys
import zipfile


def value(cell):
    if cell == "":
        return None
    if cell.startswith("="):
        n = float(cell[1:])
        return int(n) if n.is_integer() else n
    return cell


def write_xlsx(out, spec):
    import openpyxl
    book = openpyxl.Workbook()
    book.remove(book.active)
    for name, rows in spec["sheets"]:
        sheet = book.create_sheet(name)
        for r, row in enumerate(rows, start=1):
            for c, cell in enumerate(row, start=1):
                if value(cell) is not None:
                    sheet.cell(row=r, column=c, value=value(cell))
    book.save(out)
    parts = spec.get("parts", {})
    if parts:
        with zipfile.ZipFile(out) as z:
            content = {n: z.read(n) for n in z.namelist()}
        content.update({n: t.encode() for n, t in parts.items()})
        with zipfile.ZipFile(out, "w", zipfile.ZIP_DEFLATED) as z:
            for n, data in content.items():
                z.writestr(n, data)


def write_xls(out, spec):
    import xlwt
    book = xlwt.Workbook(encoding="utf-8")
    for name, rows in spec["sheets"]:
        sheet = book.add_sheet(name)
        for r, row in enumerate(rows):
            for c, cell in enumerate(row):
                if value(cell) is not None:
                    sheet.write(r, c, value(cell))
    book.save(out)
    if "xls_dimension" in spec:
        rows, columns = spec["xls_dimension"]
        data = bytearray(open(out, "rb").read())
        at = data.find(struct.pack("<HH", 0x0200, 14))
        while at >= 0:
            data[at + 8:at + 12] = struct.pack("<I", rows)
            data[at + 14:at + 16] = struct.pack("<H", columns)
            at = data.find(struct.pack("<HH", 0x0200, 14), at + 4)
        open(out, "wb").write(data)


if __name__ == "__main__":
    fmt, out, spec_file = sys.argv[1:4]
    with open(spec_file, encoding="utf-8") as f:
        spec = json.load(f)
    (write_xlsx if fmt == "xlsx" else write_xls)(out, spec)
