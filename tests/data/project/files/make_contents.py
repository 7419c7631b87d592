#!/usr/bin/python3
"""Writes project "Contents" streams of every layout, byte by byte.

usage: make_contents.py [FOLDER]   (default: the folder of this script)

Each file contents_<version>.bin is the stream of one small free project in the
layout that its version text announces, built from the field tables of the
project stream and of its children, not from the engine's writer. The reader
test loads each file and checks the values listed here.

Every file holds, in this order:
  Version            the file's version text
  Description        "Ring road"
  ShortDescription   "R1"
  Owner              absent (count 0)
  InterpolationMethod 2
  AverageMethod      2                       only from "1.0.1" on
  Unit               1 (feet)
  LimitByDefault     -50, -10, 0, 150, 90, 40
  standard present   0
  Grids              "1.0.3" and "1.0.4": one linear grid (below); else none
  Configurations     one: ID 1, "Night", Enabled FALSE, no luminaire groups
  Cameras            one: ID 1, Color 0x0000FF, ScaleOfObject 2.5, "Gate",
                     at (3, 4, 5)
  Masks, Obstructs, Observers: none
  Shapes             one polyline: ID 4, "Kerb", Closed FALSE, Filled TRUE,
                     Color 0x00FF00, turns 0, sizes 0, vertices (0, 0), (10, 0),
                     (10, 5) (third value 0), StartPoint and EndPoint (0, 0, 0)
  Extras             none
  batch present      0
  Walls              only from "1.0.2" on: ID 2, Color 7, "East", Enabled TRUE;
                     ID 5, Color 0, absent description, Enabled FALSE

The grid: ID 3, Color 0, "Axis", Type 1 (linear), Enabled TRUE, MasksON FALSE,
Calculation 1 (illuminance), turns 0, SpaceX 2.5, SpaceY 0, CountX 5, CountY 1,
Offset 0, ScaleOfLabel 1, StartPoint (1, 2, 0), Facet: code 1, 0, 0, 1, no
level sets; in "1.0.4" also MF 0.8 and the point below the luminaire (1, 2, 0).
"""
import os
import struct
import sys


def i32(v):
    return struct.pack("<i", v)


def f32(v):
    return struct.pack("<f", v)


def boolean(v):
    return b"\xff\xff" if v else b"\x00\x00"


def text(s):
    """int32 byte count, then UTF-16LE units and a 0x0000 terminator; None is absent."""
    if s is None:
        return i32(0)
    data = s.encode("utf-16-le") + b"\x00\x00"
    return i32(len(data)) + data


def point(x, y, z):
    return f32(x) + f32(y) + f32(z)


def grid(version):
    out = i32(3) + i32(0) + text("Axis") + i32(1)
    out += boolean(True) + boolean(False) + i32(1)
    out += f32(0) + f32(0) + f32(0)          # orientation, slope, banking
    out += f32(2.5) + f32(0)                 # SpaceX, SpaceY
    out += i32(5) + i32(1)                   # CountX, CountY
    out += f32(0) + f32(1)                   # Offset, ScaleOfLabel
    out += point(1, 2, 0)                    # StartPoint
    out += i32(1) + f32(0) + f32(0) + f32(1)  # Facet
    out += i32(0)                            # level sets
    if version == "1.0.4":
        out += f32(0.8) + point(1, 2, 0)
    return out


def contents(version):
    rank = {"1.0.1": 1, "1.0.2": 2, "1.0.3": 3, "1.0.4": 4}.get(version, 0)
    out = text(version) + text("Ring road") + text("R1") + text(None)
    out += i32(2)
    if rank >= 1:
        out += i32(2)
    out += i32(1)
    for limit in (-50, -10, 0, 150, 90, 40):
        out += f32(limit)
    out += i32(0)                                                  # no standard
    out += (i32(1) + grid(version)) if rank >= 3 else i32(0)       # grids
    out += i32(1) + i32(1) + text("Night") + boolean(False) + i32(0)  # configurations
    out += i32(1) + i32(1) + i32(0x0000FF) + f32(2.5) + text("Gate") + point(3, 4, 5)  # cameras
    out += i32(0) + i32(0) + i32(0)                                # masks, obstructs, observers
    shape = i32(4) + text("Kerb") + i32(4) + boolean(False) + boolean(True) + i32(0x00FF00)
    shape += f32(0) * 6
    shape += i32(3) + point(0, 0, 0) + point(10, 0, 0) + point(10, 5, 0)
    shape += point(0, 0, 0) + point(0, 0, 0)
    out += i32(1) + shape                                          # shapes
    out += i32(0)                                                  # extras
    out += i32(0)                                                  # no batch
    if rank >= 2:
        out += i32(2)
        out += i32(2) + i32(7) + text("East") + boolean(True)
        out += i32(5) + i32(0) + text(None) + boolean(False)
    return out


def main():
    folder = sys.argv[1] if len(sys.argv) > 1 else os.path.dirname(os.path.abspath(__file__))
    for version in ("1.0.0", "1.0.1", "1.0.2", "1.0.3", "1.0.4"):
        name = os.path.join(folder, "contents_%s.bin" % version.replace(".", "_"))
        with open(name, "wb") as f:
            f.write(contents(version))
    return 0


if __name__ == "__main__":
    sys.exit(main())
