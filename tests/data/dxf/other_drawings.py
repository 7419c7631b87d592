"""Writes drawings as another program writes them, each with what ezdxf
itself reads from it: other_drawings.py FOLDER.

other_drawings.py --expect FILE OUT writes ezdxf's reading of FILE (ours)
to OUT as below; other_drawings.py --texts FILE prints each TEXT of its
model space: its string, its horizontal alignment and the point it is
aligned at (the alignment point, or the insertion point when left aligned).

For each drawing NAME.dxf, NAME.expect holds ezdxf's own reading:
  box X0 Y0 Z0 X1 Y1 Z1     the box of model space (ezdxf.bbox)
  path N X Y Z ...          one line a drawn primitive, inserts exploded
                            (arrays too), arcs flattened to within 0.0005
  vertex X Y                of a long LWPOLYLINE: every vertex, in order
Each drawing is written in R12 and in R2000 (NAME ends in _r12 or _r2000),
but what R12 cannot hold (an LWPOLYLINE) in R2000 only. Coordinates are
sums of halves, which every reader holds exactly.
"""
import math
import sys

import ezdxf
from ezdxf import bbox, disassemble

out = sys.argv[1]


def square_block(doc, name):
    # An L of two lines and an arc: asymmetric, so that a mirror shows.
    block = doc.blocks.new(name, base_point=(1, 0, 0))
    block.add_line((0, 0), (10, 0))
    block.add_line((10, 0), (10, 5))
    block.add_arc((10, 7.5), 2.5, 270, 90)
    return block


def mirrored_insert(doc):
    square_block(doc, "LAMP")
    # As another program mirrors a block: the insert's normal turned over.
    doc.modelspace().add_blockref("LAMP", (100, 0, 0), dxfattribs={"extrusion": (0, 0, -1)})


def facade_insert(doc):
    square_block(doc, "SIGN")
    doc.modelspace().add_blockref("SIGN", (20, 30, 4), dxfattribs={"extrusion": (1, 0, 0), "rotation": 30})


def tilted_insert(doc):
    square_block(doc, "POLE")
    doc.modelspace().add_blockref("POLE", (5, -5, 2.5), dxfattribs={
        "extrusion": (0, -1, 1), "xscale": 2, "yscale": 0.5, "rotation": 45})


def insert_array(doc):
    square_block(doc, "BAY")
    bays = doc.modelspace().add_blockref("BAY", (10, 20, 0), dxfattribs={"rotation": 30})
    bays.grid(size=(4, 3), spacing=(7.5, 20))  # 4 rows 7.5 apart, 3 columns 20 apart


def mirrored_array(doc):
    square_block(doc, "ROW")
    lamps = doc.modelspace().add_blockref("ROW", (-40, 0, 0), dxfattribs={"extrusion": (0, 0, -1)})
    lamps.grid(size=(2, 5), spacing=(12.5, 15))


def bulged_polylines(doc):
    msp = doc.modelspace()
    # A roundabout: two vertices of bulge 1, closed; a curb with a rounded corner.
    msp.add_polyline2d([(50, 50, 1), (70, 50, 1)], format="xyb", close=True)
    msp.add_polyline2d([(0, 0, 0), (20, 0, 0.41421356237309503), (25, 5, 0), (25, 25, 0)], format="xyb")
    # A clockwise arc, and one on a mirrored plane at an elevation.
    msp.add_polyline2d([(0, 40, -0.5), (10, 40, 0)], format="xyb")
    msp.add_polyline2d([(30, 10, 1), (40, 10, 0)], format="xyb",
                       dxfattribs={"extrusion": (0, 0, -1), "elevation": (0, 0, 2.5)})


def bulged_lwpolylines(doc):
    msp = doc.modelspace()
    msp.add_lwpolyline([(50, 50, 1), (70, 50, 1)], format="xyb", close=True)
    msp.add_lwpolyline([(0, 0, 0), (20, 0, 0.41421356237309503), (25, 5, 0), (25, 25, 0)], format="xyb")
    msp.add_lwpolyline([(30, 10, 1), (40, 10, 0)], format="xyb",
                       dxfattribs={"extrusion": (0, 0, -1), "elevation": 2.5})
    msp.add_lwpolyline([(0, 0, 0.5), (10, 0, 0)], format="xyb", dxfattribs={"extrusion": (1, 0, 0)})


def long_lwpolyline(count):
    def make(doc):
        # A contour line: a zigzag whose every vertex differs from its neighbours.
        points = [(i * 0.5, (i % 7) * 1.5 - (i % 3) * 0.5) for i in range(count)]
        doc.modelspace().add_lwpolyline(points)
    return make


CASES = [
    ("mirrored_insert", mirrored_insert, True),
    ("facade_insert", facade_insert, True),
    ("tilted_insert", tilted_insert, True),
    ("insert_array", insert_array, True),
    ("mirrored_array", mirrored_array, True),
    ("bulged_polylines", bulged_polylines, True),
    ("bulged_lwpolylines", bulged_lwpolylines, False),
    ("lwpolyline_32768", long_lwpolyline(32768), False),
    ("lwpolyline_32769", long_lwpolyline(32769), False),
    ("lwpolyline_100000", long_lwpolyline(100000), False),
]


def expect(doc, path):
    msp = doc.modelspace()
    lines = []
    box = bbox.extents(msp)
    lines.append("box " + " ".join(repr(v) for v in (*box.extmin, *box.extmax)))
    long_ones = [e for e in msp if e.dxftype() == "LWPOLYLINE" and len(e) > 1000]
    if long_ones:
        for e in long_ones:
            lines.extend(f"vertex {x!r} {y!r}" for x, y in e.get_points("xy"))
    else:
        primitives = disassemble.to_primitives(disassemble.recursive_decompose(msp), max_flattening_distance=0.0005)
        for p in primitives:
            points = list(p.vertices())
            if points:
                lines.append(f"path {len(points)} " + " ".join(f"{v.x!r} {v.y!r} {v.z!r}" for v in points))
    with open(path, "w") as f:
        f.write("\n".join(lines) + "\n")


if sys.argv[1] == "--expect":
    expect(ezdxf.readfile(sys.argv[2]), sys.argv[3])
    sys.exit(0)
if sys.argv[1] == "--texts":
    for t in ezdxf.readfile(sys.argv[2]).modelspace().query("TEXT"):
        at = t.dxf.align_point if t.dxf.halign else t.dxf.insert
        world = t.ocs().to_wcs(at)
        print(f"{t.dxf.text}|{t.dxf.halign}|{world.x!r}|{world.y!r}|{world.z!r}|{t.dxf.height!r}")
    sys.exit(0)

for name, make, r12 in CASES:
    for version, suffix in (("R12", "r12"), ("R2000", "r2000")):
        if version == "R12" and not r12:
            continue
        doc = ezdxf.new(version)
        make(doc)
        file = f"{out}/{name}_{suffix}.dxf"
        doc.saveas(file)
        # What ezdxf reads back from the file, not what it was told.
        expect(ezdxf.readfile(file), f"{out}/{name}_{suffix}.expect")
