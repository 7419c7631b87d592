"""Writes the drawings the DXF reader is tested with: make_fixture.py FOLDER.

fixture_r2000.dxf holds every kind the reader converts; text_r12.dxf and
text_r2018.dxf hold the same text in CP1252 and in UTF-8.
"""
import sys
import ezdxf

out = sys.argv[1]

doc = ezdxf.new("R2000")
doc.appids.new("VELLUCE")
walls = doc.layers.add("Walls", color=3)
walls.off()
cfg = doc.layers.add("CFG_1", color=4)
cfg.freeze()

block = doc.blocks.new("GRP_1#2", base_point=(1.5, 2.5, 10))
mesh = block.add_polyface(dxfattribs={"layer": "0"})
mesh.append_faces([[(0, 0, 0), (1, 0, 0), (1, 1, 0), (0, 1, 0)],
                   [(0, 0, 1), (1, 0, 1), (1, 1, 1), (0, 1, 1)]], dxfattribs={"color": 5})
block.add_polyline3d([(0, 0, 0), (1, 2, 3), (4, 5, 6)])

msp = doc.modelspace()
msp.add_circle((1, 2, 0), 3, dxfattribs={"layer": "Walls"})
msp.add_point((7, 8, 9))
msp.add_text("12.5", dxfattribs={"insert": (2, 3, 4), "height": 0.5,
                                  "extrusion": (-1, 0, 0)})
ins = msp.add_blockref("GRP_1#2", (10, 20, 0), dxfattribs={"layer": "CFG_1"})
ins.set_xdata("VELLUCE", [(1000, "GRP_1#2"), (1000, ""), (1070, 0), (1070, -1),
                          (1070, -1), (1070, 0)])
msp.add_lwpolyline([(0, 0, 0, 0, 1), (2, 0), (2, 2)], format="xyseb", close=True)
msp.add_arc((5, 5), 2, 0, 90)
msp.add_3dface([(0, 0, 0), (1, 0, 0), (1, 1, 1), (0, 1, 1)])
msp.add_mtext("first\\Psecond", dxfattribs={"insert": (1, 1, 0), "char_height": 0.25})
dim = msp.add_aligned_dim(p1=(0, 0), p2=(4, 3), distance=1)
dim.render()
doc.saveas(f"{out}/fixture_r2000.dxf")

for version, name, encoding in (("R12", "text_r12.dxf", "cp1252"),
                                ("R2018", "text_r2018.dxf", "utf8")):
    d = ezdxf.new(version)
    d.modelspace().add_text("Grüße 5.0°", dxfattribs={"insert": (1, 2, 0)})
    d.saveas(f"{out}/{name}", encoding=encoding)

# An ellipse and a spline, which the reader turns into polylines.
curves = ezdxf.new("R2000")
msp = curves.modelspace()
msp.add_ellipse((1, 2, 0), major_axis=(3, 0, 0), ratio=0.5)
msp.add_open_spline([(0, 0, 0), (1, 2, 0), (3, 2, 0), (4, 0, 0)], degree=3)
curves.saveas(f"{out}/curves.dxf")
