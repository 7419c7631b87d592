#!/usr/bin/python3
"""Builds a small version-4 compound file (4096-byte sectors) by hand.

usage: make_v4.py OUTFILE

Layout, one 4096-byte sector each after the 4096-byte header block:
  sector 0  FAT             sector 1  directory     sector 2  mini FAT
  sector 3  mini stream     sectors 4-5  stream "Big"
Elements: storage "IConstraints" holding "Contents" (100 bytes, in the mini
stream: mini sectors 0 and 1) and "Big" (5000 bytes, sectors 4 and 5).
Contents byte i is (7 i + 3) mod 256; Big byte i is (13 i + 5) mod 251.
The file is checked with olefile before the script succeeds.
"""
import struct
import sys

import olefile

S = 4096
FREE, END, FATSECT, NOSTREAM = 0xFFFFFFFF, 0xFFFFFFFE, 0xFFFFFFFD, 0xFFFFFFFF

contents = bytes((7 * i + 3) % 256 for i in range(100))
big = bytes((13 * i + 5) % 251 for i in range(5000))


def entry(name, kind, color, left, right, child, start, size):
    raw = name.encode("utf-16-le") + b"\0\0"
    return (raw.ljust(64, b"\0") + struct.pack("<HBB", len(raw), kind, color) +
            struct.pack("<III", left, right, child) + bytes(16) +
            struct.pack("<IQQIQ", 0, 0, 0, start, size))


def unused():
    return bytes(68) + struct.pack("<III", NOSTREAM, NOSTREAM, NOSTREAM) + bytes(48)


header = (bytes.fromhex("D0CF11E0A1B11AE1") + bytes(16) +
          struct.pack("<HHHHH", 0x3E, 4, 0xFFFE, 12, 6) + bytes(6) +
          struct.pack("<IIIIIIIII", 1, 1, 1, 0, 4096, 2, 1, END, 0) +
          struct.pack("<I", 0) + struct.pack("<I", FREE) * 108)
assert len(header) == 512

fat = [FATSECT, END, END, END, 5, END] + [FREE] * (S // 4 - 6)
directory = (entry("Root Entry", 5, 1, NOSTREAM, NOSTREAM, 1, 3, 128) +
             entry("IConstraints", 1, 1, NOSTREAM, NOSTREAM, 2, 0, 0) +
             entry("Contents", 2, 1, 3, NOSTREAM, NOSTREAM, 0, len(contents)) +
             entry("Big", 2, 0, NOSTREAM, NOSTREAM, NOSTREAM, 4, len(big)) +
             unused() * (S // 128 - 4))
minifat = [1, END] + [FREE] * (S // 4 - 2)

image = (header.ljust(S, b"\0") +
         struct.pack("<%dI" % len(fat), *fat) +
         directory +
         struct.pack("<%dI" % len(minifat), *minifat) +
         contents.ljust(S, b"\0") +
         big.ljust(2 * S, b"\0"))

with open(sys.argv[1], "wb") as out:
    out.write(image)

ole = olefile.OleFileIO(sys.argv[1], raise_defects=olefile.DEFECT_INCORRECT)
assert ole.openstream("IConstraints/Contents").read() == contents
assert ole.openstream("IConstraints/Big").read() == big
assert sorted(ole.listdir(storages=True)) == [
    ["IConstraints"], ["IConstraints", "Big"], ["IConstraints", "Contents"]]
