#!/usr/bin/env python3
"""Writes small Jet 4 (Access 2000) database files for the tests.

No tool of this platform writes Access files, so this one builds them page by
page from the file format as the mdbtools documentation (HACKING.md) lays it
out: the database definition page with its RC4-masked header (code page,
page-encoding key, password, creation date), a data page holding the tables'
usage maps, the MSysObjects table definition on page 2 that lists the tables,
one definition page per table, and data pages with the rows. No index is
written: a reader scans the data pages.

  make_jet.py catalogue SCHEMA.sql DATA.sql OUT.mdb [--no-password] [--encode KEY] [--jet3]
      the seven catalogue tables with the Access column types of the catalogue,
      filled from an SQLite catalogue made of SCHEMA.sql then DATA.sql (the
      same SQL the SQLite fixtures use); a catalogue carries the catalogue
      password in its header unless --no-password; --encode KEY encrypts every
      page after the first with RC4 under KEY ^ page number, as the
      "encode database" of the original engine does; --jet3 writes the Jet 3
      (Access 97) form: 2 KB pages, one-byte row counts and offsets, texts in
      the Windows code page.
  make_jet.py types OUT.mdb
      one table "Types" with a column of every type the reader maps (text,
      long, integer, byte, single, double, boolean, date, memo) and the rows
      of TYPE_ROWS below, nulls included.
"""
import sqlite3
import struct
import sys

# The format written: Jet 4 (Access 2000 to 2003), or Jet 3 (Access 97) with --jet3.
JET3 = False
CATALOGUE_PASSWORD = "$Qorvexinated$"
# The creation date of the header, days since 1899-12-30: 2001-03-15 12:00.
CREATION_DATE = 36965.5

BOOL, BYTE, INT, LONG, SINGLE, DOUBLE, DATE, TEXT, OLE, MEMO = 1, 2, 3, 4, 6, 7, 8, 10, 11, 12
FIXED_SIZE = {BOOL: 0, BYTE: 1, INT: 2, LONG: 4, SINGLE: 4, DOUBLE: 8, DATE: 8}
PACK = {BYTE: "<B", INT: "<h", LONG: "<i", SINGLE: "<f", DOUBLE: "<d", DATE: "<d"}


def rc4(key, data):
    s = list(range(256))
    j = 0
    for i in range(256):
        j = (j + s[i] + key[i % len(key)]) & 255
        s[i], s[j] = s[j], s[i]
    out = bytearray(data)
    i = j = 0
    for n in range(len(out)):
        i = (i + 1) & 255
        j = (j + s[i]) & 255
        s[i], s[j] = s[j], s[i]
        out[n] ^= s[(s[i] + s[j]) & 255]
    return bytes(out)


def page_size():
    return 2048 if JET3 else 4096


def text_bytes(text):
    """Texts are UCS-2 in Jet 4, the Windows code page in Jet 3."""
    return text.encode("cp1252" if JET3 else "utf-16-le")


class Table:
    def __init__(self, name, columns, rows, system=False):
        self.name = name            # columns: (name, type, text length in characters)
        self.columns = columns
        self.rows = rows            # tuples in column order; None is NULL
        self.system = system
        self.tdef_page = None
        self.data_pages = []
        self.map_rows = None        # (used map row, free map row) on page 1


def column_layout(table):
    """(type, column number, variable index, fixed offset, length, flags) per column."""
    layout, fixed, var = [], 0, 0
    for number, (name, kind, length) in enumerate(table.columns):
        if kind in FIXED_SIZE:
            size = FIXED_SIZE[kind]
            layout.append((kind, number, 0, fixed, size if kind != BOOL else 1, 0x03))
            fixed += size
        else:
            size = length * (1 if JET3 else 2) if kind == TEXT else 0
            layout.append((kind, number, var, 0, size, 0x02))
            var += 1
    return layout, fixed, var


def encode_value(kind, value):
    if kind in PACK:
        return struct.pack(PACK[kind], value)
    if kind == TEXT:
        return text_bytes(value)
    if kind == MEMO:
        data = text_bytes(value)
        # An inline memo: its length with the "in this row" bit, then the text.
        return struct.pack("<IIi", len(data) | 0x80000000, 0, 0) + data
    if kind == OLE:
        return struct.pack("<IIi", len(value) | 0x80000000, 0, 0) + value
    raise ValueError(kind)


def encode_row(table, row):
    layout, fixed_size, var_count = column_layout(table)
    ncols = len(table.columns)
    fixed = bytearray(fixed_size)
    var_data = bytearray()
    var_offsets = []
    mask = bytearray((ncols + 7) // 8)
    count = "<B" if JET3 else "<H"                          # Jet 3 counts and offsets in bytes
    head = struct.calcsize(count) + fixed_size
    for (kind, number, var_index, offset, _size, _flags), value in zip(layout, row):
        present = value is not None and (kind != BOOL or value)
        if present:
            mask[number // 8] |= 1 << (number % 8)
        if kind == BOOL:
            continue
        if kind in FIXED_SIZE:
            if value is not None:
                fixed[offset:offset + FIXED_SIZE[kind]] = encode_value(kind, value)
            continue
        var_offsets.append(head + len(var_data))
        if value is not None:
            var_data += encode_value(kind, value)
    out = bytearray(struct.pack(count, ncols)) + fixed
    if var_count:
        out += var_data
        if JET3 and len(out) + var_count + 2 + len(mask) > 255:
            raise ValueError("a Jet 3 row over 255 bytes needs a jump table, which this writer lacks")
        out += struct.pack(count, head + len(var_data))          # end of the variable data
        for off in reversed(var_offsets):
            out += struct.pack(count, off)
        out += struct.pack(count, var_count)
    out += mask
    return bytes(out)


def row_table():
    """Where a data page counts its rows; their offsets follow."""
    return 8 if JET3 else 12


def data_page(tdef_page, rows):
    page = bytearray(page_size())
    page[0:2] = b"\x01\x01"
    struct.pack_into("<I", page, 4, tdef_page)
    struct.pack_into("<H", page, row_table(), len(rows))
    end = page_size()
    for i, row in enumerate(rows):
        start = end - len(row)
        page[start:end] = row
        struct.pack_into("<H", page, row_table() + 2 + 2 * i, start)
        end = start
    struct.pack_into("<H", page, 2, end - (row_table() + 2 + 2 * len(rows)))
    return page


def pack_rows(table):
    """The data pages of a table, filled front to back."""
    first = row_table() + 2
    pages, current, used = [], [], first
    for row in table.rows:
        data = encode_row(table, row)
        if len(data) + 2 > page_size() - first:
            raise ValueError("row too long for one page in " + table.name)
        if used + len(data) + 2 > page_size():
            pages.append(current)
            current, used = [], first
        current.append(data)
        used += len(data) + 2
    if current or not pages:
        pages.append(current)
    return [data_page(table.tdef_page, rows) for rows in pages]


def usage_map(pages):
    bitmap = bytearray(59)
    start = min(pages) if pages else 0
    for p in pages:
        bitmap[(p - start) // 8] |= 1 << ((p - start) % 8)
    return b"\x00" + struct.pack("<I", start) + bytes(bitmap)


def tdef_page(table):
    layout, _fixed, var_count = column_layout(table)
    body = bytearray()
    body += struct.pack("<I", 0)                        # length, set below
    if not JET3:
        body += struct.pack("<I", len(table.rows))      # (older readers take the row count here)
    body += struct.pack("<I", len(table.rows))          # number of rows
    body += struct.pack("<I", 0)                        # next autonumber
    if not JET3:
        body += b"\x01\x00\x00\x00" + struct.pack("<I", 0) + bytes(8)
    body += b"\x53" if table.system else b"\x4e"
    body += struct.pack("<HHH", len(table.columns), var_count, len(table.columns))
    body += struct.pack("<II", 0, 0)                    # logical and real indexes
    used_row, free_row = table.map_rows
    body += struct.pack("<II", (1 << 8) | used_row, (1 << 8) | free_row)
    for (kind, number, var_index, offset, size, flags), (name, _k, _l) in zip(layout, table.columns):
        sort = 0x409 if kind in (TEXT, MEMO) else 0
        if JET3:
            body += struct.pack("<BHHHHHHBHH", kind, number, var_index, number, sort, 0, 0, flags, offset, size)
        else:
            body += struct.pack("<BIHHHHHBBIHH", kind, 0, number, var_index, number, sort, 0, flags, 0, 0,
                                offset, size)
    for name, _kind, _length in table.columns:
        encoded = text_bytes(name)
        body += struct.pack("<B" if JET3 else "<H", len(encoded)) + encoded
    body += b"\xff\xff"
    struct.pack_into("<I", body, 0, len(body))
    page = bytearray(page_size())
    page[0:4] = b"\x02\x01VC" if JET3 else b"\x02\x01\x00\x00"
    page[8:8 + len(body)] = body
    if not JET3:
        struct.pack_into("<H", page, 2, page_size() - 8 - len(body) - 8)
    return page


def header_page(password, encode_key):
    page = bytearray(page_size())
    page[0:4] = b"\x00\x01\x00\x00"
    page[4:19] = b"Standard Jet DB"
    struct.pack_into("<I", page, 0x14, 0 if JET3 else 1)
    struct.pack_into("<H", page, 0x3C, 1252)
    struct.pack_into("<I", page, 0x3E, encode_key)
    struct.pack_into("<d", page, 0x72, CREATION_DATE)
    if JET3:
        page[0x42:0x42 + 20] = text_bytes(password).ljust(20, b"\x00")
        struct.pack_into("<H", page, 0x3A, 0x409)       # general sort order
    else:
        # The password in UCS-2, masked with the whole days of the creation date.
        mask = struct.pack("<i", int(CREATION_DATE))
        secret = text_bytes(password).ljust(40, b"\x00")
        page[0x42:0x42 + 40] = bytes(b ^ mask[i % 4] if password else 0 for i, b in enumerate(secret))
        struct.pack_into("<I", page, 0x6E, 0x409)       # general sort order
    masked = 126 if JET3 else 128
    page[0x18:0x18 + masked] = rc4(struct.pack("<I", 0x6B39DAC7), bytes(page[0x18:0x18 + masked]))
    return page


def write_database(path, tables, password="", encode_key=0):
    catalogue = Table("MSysObjects",
                      [("Id", LONG, 0), ("ParentId", LONG, 0), ("Name", TEXT, 128), ("Type", INT, 0),
                       ("Flags", LONG, 0), ("LvProp", OLE, 0)], [], system=True)
    everything = [catalogue] + tables
    # Pages: 0 header, 1 usage maps, then each table's definition and data
    # pages. A catalogue row's size does not depend on the page it names.
    catalogue.rows = [(0, 0, t.name, 1, 0, None) for t in everything]
    page_no = 2
    for i, t in enumerate(everything):
        t.map_rows = (2 * i, 2 * i + 1)
        t.tdef_page = page_no
        count = len(pack_rows(t))
        t.data_pages = list(range(page_no + 1, page_no + 1 + count))
        page_no += 1 + count
    catalogue.rows = [(2, 0x0F000000, "MSysObjects", 1, -2147483646, None)]
    catalogue.rows += [(t.tdef_page, 0x0F000000, t.name, 1, 0, None) for t in tables]
    pages = [header_page(password, encode_key), None]
    maps = []
    for t in everything:
        maps += [usage_map(t.data_pages), usage_map([])]
        pages.append(tdef_page(t))
        pages += pack_rows(t)
    pages[1] = data_page(0, maps)
    out = bytearray()
    for number, page in enumerate(pages):
        if encode_key and number > 0:
            page = rc4(struct.pack("<I", encode_key ^ number), bytes(page))
        out += page
    with open(path, "wb") as f:
        f.write(out)


CATALOGUE_COLUMNS = {
    "hvFixture": [("nID", LONG, 0), ("nCompetitor", INT, 0), ("cType", TEXT, 25), ("cProtector", TEXT, 25),
                  ("cReflector", TEXT, 25), ("cSource", TEXT, 15), ("nWattage", LONG, 0), ("cSetting", TEXT, 25),
                  ("cLongSetting", TEXT, 255), ("cMatrix", TEXT, 50), ("nFmt", LONG, 0), ("nIncLabo", LONG, 0),
                  ("cPicture", TEXT, 255), ("cPictureDefault", TEXT, 255), ("cCatalog", TEXT, 255),
                  ("cComment", TEXT, 255), ("dLength", SINGLE, 0), ("dWidth", SINGLE, 0), ("dHeight", SINGLE, 0),
                  ("dFlashedArea", SINGLE, 0), ("nIP", INT, 0), ("nFlags", LONG, 0)],
    "hvLamp": [("cSource", TEXT, 15), ("nWattage", LONG, 0), ("dFlux", SINGLE, 0), ("dLDF", SINGLE, 0),
               ("nFlags", LONG, 0)],
    "hvLDF": [("cSource", TEXT, 15), ("nWattage", LONG, 0), ("nHours", LONG, 0), ("dLDF", SINGLE, 0)],
    "hvLMF": [("nIP", INT, 0), ("nPC", INT, 0), ("nCC", INT, 0), ("dLMF", SINGLE, 0)],
    "hvFmt": [("nID", LONG, 0), ("cID", TEXT, 10), ("cExtension", TEXT, 10)],
    "hvCategory": [("nFlags", LONG, 0), ("cDescription", TEXT, 50)],
    "hvRTable": [("cNumber", TEXT, 20), ("dQo", SINGLE, 0)],
}


def catalogue_tables(schema_sql, data_sql):
    db = sqlite3.connect(":memory:")
    db.executescript(open(schema_sql, encoding="utf-8").read())
    db.executescript(open(data_sql, encoding="utf-8").read())
    tables = []
    for name, columns in CATALOGUE_COLUMNS.items():
        order = " ORDER BY nID" if name == "hvFixture" else " ORDER BY rowid"
        rows = db.execute("SELECT " + ", ".join(c[0] for c in columns) + " FROM " + name + order).fetchall()
        tables.append(Table(name, columns, rows))
    return tables


# The rows of the table of every type: a full row, a row of nulls (the boolean
# column cannot be null in the file: false), and a row of extremes.
TYPE_COLUMNS = [("cText", TEXT, 50), ("nLong", LONG, 0), ("nInt", INT, 0), ("nByte", BYTE, 0),
                ("dSingle", SINGLE, 0), ("dDouble", DOUBLE, 0), ("bFlag", BOOL, 0), ("tWhen", DATE, 0),
                ("mNote", MEMO, 0)]
TYPE_ROWS = [
    ("Lumière 5°", 150000, -7, 200, 0.8125, 1234.5678125, True, 36965.75, "Memo text, two lines\r\nsecond"),
    (None, None, None, None, None, None, False, None, None),
    ("", -2147483648, 32767, 0, -3.5, -0.0625, False, 0.0, ""),
]


def main(argv):
    if len(argv) >= 5 and argv[1] == "catalogue":
        password, key, rest = CATALOGUE_PASSWORD, 0, argv[5:]
        while rest:
            if rest[0] == "--no-password":
                password, rest = "", rest[1:]
            elif rest[0] == "--jet3":
                global JET3
                JET3, rest = True, rest[1:]
            elif rest[0] == "--encode" and len(rest) > 1:
                key, rest = int(rest[1], 0), rest[2:]
            else:
                raise SystemExit("unknown option " + rest[0])
        write_database(argv[4], catalogue_tables(argv[2], argv[3]), password, key)
    elif len(argv) == 3 and argv[1] == "types":
        write_database(argv[2], [Table("Types", TYPE_COLUMNS, TYPE_ROWS)], CATALOGUE_PASSWORD)
    else:
        raise SystemExit(__doc__)


if __name__ == "__main__":
    main(sys.argv)
