"""Checks a drawing our writer made from the test fixture: check_export.py FILE.

Reads it strictly with ezdxf, audits it, and compares what the fixture holds;
every mismatch is printed and makes the exit status 1.
"""
import sys
import ezdxf
from ezdxf.math import Vec3

doc = ezdxf.readfile(sys.argv[1])
faults = []


def expect(ok, what):
    if not ok:
        faults.append(what)


auditor = doc.audit()
expect(not auditor.has_errors, f"audit errors: {[str(e.message) for e in auditor.errors]}")
expect(doc.dxfversion == "AC1009", f"version {doc.dxfversion}")

layers = {layer.dxf.name: layer for layer in doc.layers}
for name, off in (("PRJ", False), ("CFG_1", True), ("GRID_1", False)):
    expect(name in layers, f"layer {name} missing")
    if name in layers:
        expect(layers[name].is_off() == off, f"layer {name} off {layers[name].is_off()}")

grp = doc.blocks.get("GRP_1")
expect(grp is not None, "block GRP_1 missing")
if grp is not None:
    expect(Vec3(grp.block.dxf.base_point).isclose((1, 2, 0)), "GRP_1 base point")
    expect([e.dxftype() for e in grp] == ["POLYLINE", "LINE", "POLYLINE"],
           f"GRP_1 kinds {[e.dxftype() for e in grp]}")
    mesh = next(iter(grp))
    expect(mesh.is_poly_face_mesh, "GRP_1 mesh is not a polyface")
    faces = [v for v in mesh.vertices if v.dxf.flags & 128 and not v.dxf.flags & 64]
    records = [(v.dxf.vtx0, v.dxf.vtx1, v.dxf.vtx2, v.dxf.vtx3, v.dxf.color) for v in faces]
    expect(records == [(1, 2, 3, 4, 5), (5, 6, 7, 8, 5)], f"face records {records}")

grid = doc.blocks.get("GRID_1")
expect(grid is not None and [e.dxftype() for e in grid] == ["POINT"] * 4, "GRID_1 points")
if grid is not None:
    expect(all(Vec3(p.dxf.extrusion).isclose((0, 1, 0)) for p in grid), "GRID_1 normals")

msp = doc.modelspace()
kinds = [e.dxftype() for e in msp]
expect(kinds == ["POLYLINE", "TEXT", "TEXT", "DIMENSION", "INSERT", "INSERT"], f"kinds {kinds}")
texts = {t.dxf.text: t for t in msp.query("TEXT")}
for text, where, halign in (("5.0°", (10, 10, 0), 2), ("A", (1, 2, 3), 1)):
    expect(text in texts, f"text {text!r} missing: {list(texts)}")
    if text in texts:
        t = texts[text]
        world = t.ocs().to_wcs(t.dxf.align_point)
        expect(world.isclose(where, abs_tol=1e-9), f"text {text!r} at {world}")
        expect(t.dxf.halign == halign, f"text {text!r} halign {t.dxf.halign}")

for dim in msp.query("DIMENSION"):
    expect(dim.dimtype == 1, f"dimension type {dim.dimtype}")
    expect(Vec3(dim.dxf.defpoint2).isclose((0, 0, 0)), "dimension point a")
    expect(Vec3(dim.dxf.defpoint3).isclose((4, 3, 0)), "dimension point b")
    geometry = doc.blocks.get(dim.dxf.geometry)
    expect(geometry is not None, "dimension geometry block missing")
    if geometry is not None:
        kinds = sorted(e.dxftype() for e in geometry)
        expect(kinds == ["LINE"] * 3 + ["SOLID"] * 2 + ["TEXT"], f"dimension block {kinds}")
        label = [e.dxf.text for e in geometry if e.dxftype() == "TEXT"]
        expect(label == ["5.00"], f"dimension text {label}")

labels = [i.get_xdata("VELLUCE")[0].value for i in msp.query("INSERT")]
expect(labels == ["GRP_1", "GRID_1"], f"insert labels {labels}")
fill = msp.query("POLYLINE").first
expect(fill.has_xdata("VELLUCE") and [v.value for v in fill.get_xdata("VELLUCE")][2:] == [1, 3, -1, 1],
       "fill of the shape")

for fault in faults:
    print(fault)
sys.exit(1 if faults else 0)
