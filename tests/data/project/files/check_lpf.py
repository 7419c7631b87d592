#!/usr/bin/python3
"""Independent check of a project file, built on olefile.

usage: check_lpf.py FILE

Lists the file's storages and streams ("D path" / "F path size", sorted), then
decodes the head of IProject/Contents from the project stream's field table:
the version, the three texts, the interpolation and average methods, the unit,
the six default limits and the standard flag, one "name=value" line each (an
absent text prints as <absent>). Any defect that olefile rates as incorrect or
worse, or a stream shorter than its head, makes the script fail.
"""
import struct
import sys

import olefile


class Reader:
    def __init__(self, data):
        self.data = data
        self.pos = 0

    def take(self, n):
        if self.pos + n > len(self.data):
            raise ValueError("stream ends inside a field")
        chunk = self.data[self.pos:self.pos + n]
        self.pos += n
        return chunk

    def i32(self):
        return struct.unpack("<i", self.take(4))[0]

    def f32(self):
        return struct.unpack("<f", self.take(4))[0]

    def text(self):
        n = self.i32()
        if n == 0:
            return "<absent>"
        raw = self.take(n)
        if n < 2 or raw[-2:] != b"\x00\x00":
            raise ValueError("text without its terminator")
        return raw[:-2].decode("utf-16-le")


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
    r = Reader(ole.openstream("IProject/Contents").read())
    ole.close()
    version = r.text()
    print("version=" + version)
    print("description=" + r.text())
    print("short=" + r.text())
    print("owner=" + r.text())
    print("interpolation=%d" % r.i32())
    if version in ("1.0.1", "1.0.2", "1.0.3", "1.0.4"):
        print("average=%d" % r.i32())
    print("unit=%d" % r.i32())
    print("limits=" + " ".join("%g" % r.f32() for _ in range(6)))
    print("standard=%d" % r.i32())
    return 0


if __name__ == "__main__":
    sys.exit(main())
