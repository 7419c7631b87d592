#!/usr/bin/python3
"""Independent reader for the storage tests, built on olefile.

usage: olefile_dump.py FILE [STREAM OUTFILE]

Prints one line per element, sorted: "D path" for a storage, "F path size" for
a stream, with "/" between the names. With STREAM (a path such as
"IProject/Contents") the stream's bytes are written to OUTFILE. Any defect that
olefile rates as incorrect or worse makes the script fail.
"""
import sys

import olefile


def main():
    path = sys.argv[1]
    if not olefile.isOleFile(path):
        print("not a compound file")
        return 1
    ole = olefile.OleFileIO(path, raise_defects=olefile.DEFECT_INCORRECT)
    lines = []
    for entry in ole.listdir(streams=True, storages=True):
        name = "/".join(entry)
        if ole.get_type(entry) == olefile.STGTY_STORAGE:
            lines.append("D " + name)
        else:
            lines.append("F %s %d" % (name, ole.get_size(entry)))
    for line in sorted(lines):
        print(line)
    if len(sys.argv) >= 4:
        with open(sys.argv[3], "wb") as out:
            out.write(ole.openstream(sys.argv[2]).read())
    ole.close()
    return 0


if __name__ == "__main__":
    sys.exit(main())
