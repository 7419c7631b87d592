#!/usr/bin/env python3
"""Checks the Access files of make_jet.py with mdbtools' own programs, a reader
independent of ours: mdb-tables lists the tables, mdb-schema gives the column
types, mdb-json the rows (it leaves out null and empty values).

  check_with_mdbtools.py SCHEMA.sql SQL_FOLDER JET_FOLDER

Every catalogue file is compared with an SQLite catalogue made from the same
SQL; types.mdb with the rows written out below by hand. The catalogue files
carry a password and one of them is encoded: mdbtools reads them without it;
one is in the Jet 3 (Access 97) form.
"""
import json
import sqlite3
import struct
import subprocess
import sys

TABLES = ["hvFixture", "hvLamp", "hvLDF", "hvLMF", "hvFmt", "hvCategory", "hvRTable"]
CATALOGUES = {"merge_backup": "merge_backup", "merge_backup_encoded": "merge_backup",
              "merge_backup_open": "merge_backup", "merge_backup_jet3": "merge_backup",
              "bulk_other": "bulk_other", "home_catalogue": "home_catalogue", "verify": "verify",
              "decimals": "decimals"}
# The Access types of a few columns, as mdb-schema names them.
SCHEMA_LINES = ["[nID]\t\t\tLong Integer", "[nCompetitor]\t\t\tInteger", "[cType]\t\t\tText (25)",
                "[cSource]\t\t\tText (15)", "[dLength]\t\t\tSingle", "[dQo]\t\t\tSingle"]
# types.mdb: 2001-03-15 18:00 is day 36965.75 after 1899-12-30, day 0 is that date.
TYPES_ROWS = [
    {"cText": "Lumière 5°", "nLong": 150000, "nInt": -7, "nByte": 200, "dSingle": 0.8125,
     "dDouble": 1234.5678125, "bFlag": 1, "tWhen": "03/15/01 18:00:00",
     "mNote": "Memo text, two lines\r\nsecond"},
    {"bFlag": 0},
    {"nLong": -2147483648, "nInt": 32767, "nByte": 0, "dSingle": -3.5, "dDouble": -0.0625, "bFlag": 0,
     "tWhen": "12/30/99 00:00:00"},
]

failures = []


def run(*args):
    return subprocess.run(args, check=True, capture_output=True, text=True).stdout


def single(x):
    return struct.unpack("<f", struct.pack("<f", x))[0]


def same(expected, got):
    if isinstance(expected, float) or isinstance(got, float):
        return got is not None and abs(single(expected) - got) <= 1e-6 * max(1.0, abs(expected))
    return expected == got


def check(label, condition, detail=""):
    if not condition:
        failures.append(label + (": " + detail if detail else ""))


def rows_of(path, table):
    return [json.loads(line) for line in run("mdb-json", path, table).splitlines() if line.strip()]


def main(schema, sql_folder, jet_folder):
    for name, sql in CATALOGUES.items():
        path = f"{jet_folder}/{name}.mdb"
        check(name + " tables", run("mdb-tables", "-1", path).split() == TABLES, run("mdb-tables", "-1", path))
        ddl = run("mdb-schema", path)
        for line in SCHEMA_LINES:
            check(name + " schema", line in ddl, line)
        db = sqlite3.connect(":memory:")
        db.executescript(open(schema, encoding="utf-8").read())
        db.executescript(open(f"{sql_folder}/{sql}.sql", encoding="utf-8").read())
        for table in TABLES:
            cursor = db.execute(f"SELECT * FROM {table} ORDER BY {'nID' if table == 'hvFixture' else 'rowid'}")
            columns = [c[0] for c in cursor.description]
            expected = [{c: v for c, v in zip(columns, row) if v is not None and v != ""} for row in cursor]
            got = rows_of(path, table)
            check(f"{name}.{table} row count", len(got) == len(expected), f"{len(got)} != {len(expected)}")
            for e, g in zip(expected, got):
                ok = e.keys() == g.keys() and all(same(e[k], g[k]) for k in e)
                check(f"{name}.{table} row", ok, f"{g} != {e}")
    got = rows_of(f"{jet_folder}/types.mdb", "Types")
    check("types row count", len(got) == len(TYPES_ROWS))
    for e, g in zip(TYPES_ROWS, got):
        check("types row", e.keys() == g.keys() and all(same(e[k], g[k]) for k in e), f"{g} != {e}")
    for f in failures:
        print("FAILED", f)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main(*sys.argv[1:4]))
