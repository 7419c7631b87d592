#!/usr/bin/python3
"""Writes two_standards.lcf, a constraint file made byte by byte.

usage: make_constraints.py OUTFILE

The compound file (version 3, 512-byte sectors) holds the storage
"IConstraints" with the stream "Contents" and, beside it, a storage
"IProject" with a stream "Contents" of 16 bytes 0x50..0x5F that a constraint
save must leave alone. Sector 0 FAT, sectors 1-2 directory, sector 3 mini
FAT, sectors 4.. the mini stream (64-byte mini sectors).

"IConstraints/Contents" is the constraint list: an int32 count, then per
constraint Locked and Applicable (2 bytes, 0xFFFF true), type and ID (int32),
Description and Category (int32 byte count, UTF-16LE with a 0x0000 unit;
count 0 for an absent text), the tolerances (int32) and requirements (float32)
of TI SR EMin EAve EUo LMin LAve LAve2 Uo Ul, those of VEMin VEAve SEMin SEAve
CEMin CEAve, and those of Ul2 Uo2 TI2. A requirement of -1 is unset.

The three constraints, in list order:
  1. BS2 (type 2), ID 1, not locked, "Traffic route" / "BS2 Main":
     LAve 1.5, Uo 40, Ul 50, TI 15 (tolerance 10), SR 0.5.
  2. CEN 2004 (type 7), ID 1, locked, no description / "ME2":
     LAve 1.5 (tolerance 5), Uo 40, Ul 70, TI 10, EMin 7.5, EAve 15,
     Ul2 60 (tolerance 5), Uo2 40, TI2 15 (tolerance 20).
  3. BS2 (type 2), ID 4, not locked, "" / "BS2 Side": LAve 1 (tolerance 20).
The file is checked with olefile before the script succeeds.
"""
import struct
import sys

import olefile

NAMES = ["TI", "SR", "EMin", "EAve", "EUo", "LMin", "LAve", "LAve2", "Uo", "Ul",
         "VEMin", "VEAve", "SEMin", "SEAve", "CEMin", "CEAve", "Ul2", "Uo2", "TI2"]


def text(t):
    if t is None:
        return struct.pack("<i", 0)
    raw = t.encode("utf-16-le") + b"\0\0"
    return struct.pack("<i", len(raw)) + raw


def constraint(ctype, cid, locked, description, category, req, tol=None):
    tol = tol or {}
    r = [float(req.get(n, -1.0)) for n in NAMES]
    t = [int(tol.get(n, 0)) for n in NAMES]
    b = struct.pack("<HHii", 0xFFFF if locked else 0, 0xFFFF, ctype, cid)
    b += text(description) + text(category)
    for lo, hi in ((0, 10), (10, 16), (16, 19)):
        b += struct.pack("<%di" % (hi - lo), *t[lo:hi])
        b += struct.pack("<%df" % (hi - lo), *r[lo:hi])
    return b


contents = struct.pack("<i", 3)
contents += constraint(2, 1, False, "Traffic route", "BS2 Main",
                       {"LAve": 1.5, "Uo": 40, "Ul": 50, "TI": 15, "SR": 0.5}, {"TI": 10})
contents += constraint(7, 1, True, None, "ME2",
                       {"LAve": 1.5, "Uo": 40, "Ul": 70, "TI": 10, "EMin": 7.5, "EAve": 15,
                        "Ul2": 60, "Uo2": 40, "TI2": 15},
                       {"LAve": 5, "Ul2": 5, "TI2": 20})
contents += constraint(2, 4, False, "", "BS2 Side", {"LAve": 1}, {"LAve": 20})
project = bytes(range(0x50, 0x60))

S, MS = 512, 64
FREE, END, FATSECT, NOSTREAM = 0xFFFFFFFF, 0xFFFFFFFE, 0xFFFFFFFD, 0xFFFFFFFF


def mini_sectors(n):
    return (n + MS - 1) // MS


# Mini stream: the constraints first, then the project stream.
n_con, n_prj = mini_sectors(len(contents)), mini_sectors(len(project))
mini = contents.ljust(n_con * MS, b"\0") + project.ljust(n_prj * MS, b"\0")
minifat = list(range(1, n_con)) + [END] + list(range(n_con + 1, n_con + n_prj)) + [END]
mini_big = mini.ljust(((len(mini) + S - 1) // S) * S, b"\0")
n_mini_big = len(mini_big) // S
assert len(minifat) <= S // 4

fat = [FATSECT, 2, END, END] + [5 + i for i in range(n_mini_big - 1)] + [END]
fat += [FREE] * (S // 4 - len(fat))


def entry(name, kind, color, left, right, child, start, size):
    raw = name.encode("utf-16-le") + b"\0\0"
    return (raw.ljust(64, b"\0") + struct.pack("<HBB", len(raw), kind, color) +
            struct.pack("<III", left, right, child) + bytes(16) +
            struct.pack("<IQQIQ", 0, 0, 0, start, size))


def unused():
    return bytes(68) + struct.pack("<III", NOSTREAM, NOSTREAM, NOSTREAM) + bytes(48)


# Entries: 0 root, 1 IConstraints (black, the root's child), 2 its Contents,
# 3 IProject (red, left of IConstraints: its name is shorter), 4 its Contents.
directory = (entry("Root Entry", 5, 1, NOSTREAM, NOSTREAM, 1, 4, len(mini)) +
             entry("IConstraints", 1, 1, 3, NOSTREAM, 2, 0, 0) +
             entry("Contents", 2, 1, NOSTREAM, NOSTREAM, NOSTREAM, 0, len(contents)) +
             entry("IProject", 1, 0, NOSTREAM, NOSTREAM, 4, 0, 0) +
             entry("Contents", 2, 1, NOSTREAM, NOSTREAM, NOSTREAM, n_con, len(project)) +
             unused() * 3)
assert len(directory) == 2 * S

header = (bytes.fromhex("D0CF11E0A1B11AE1") + bytes(16) +
          struct.pack("<HHHHH", 0x3E, 3, 0xFFFE, 9, 6) + bytes(6) +
          struct.pack("<IIIIIIIII", 0, 1, 1, 0, 4096, 3, 1, END, 0) +
          struct.pack("<I", 0) + struct.pack("<I", FREE) * 108)
assert len(header) == 512

image = (header + struct.pack("<%dI" % len(fat), *fat) + directory +
         struct.pack("<%dI" % (S // 4), *(minifat + [FREE] * (S // 4 - len(minifat)))) +
         mini_big)

with open(sys.argv[1], "wb") as out:
    out.write(image)

ole = olefile.OleFileIO(sys.argv[1], raise_defects=olefile.DEFECT_INCORRECT)
assert ole.openstream("IConstraints/Contents").read() == contents
assert ole.openstream("IProject/Contents").read() == project
assert sorted(ole.listdir(storages=True)) == [
    ["IConstraints"], ["IConstraints", "Contents"], ["IProject"], ["IProject", "Contents"]]
