"""Writes drawings of nested blocks as a CAD program writes them (DXF R2000,
with handles and subclass markers): make_nested.py FOLDER.

nested_D_xF.dxf: block L0 holds one line; block Lk inserts L(k-1) F times side
by side (along x on odd levels, along y on even ones); model space inserts LD
once. The deepest nesting a walk follows is 63 blocks below model space's
insert (nested_63x1.dxf); nested_64x1.dxf and nested_100x1.dxf nest deeper.
self_10.dxf: block SELF holds one line and inserts itself 10 times;
model space inserts it once.
"""
import os
import sys

import ezdxf

out = sys.argv[1]


def nested(depth, fan):
    doc = ezdxf.new("R2000")
    doc.blocks.new("L0").add_line((0, 0), (1, 1))
    width = height = 1.0
    for level in range(1, depth + 1):
        block = doc.blocks.new(f"L{level}")
        dx, dy = (width * 1.25, 0) if level % 2 else (0, height * 1.25)
        for i in range(fan):
            block.add_blockref(f"L{level - 1}", (i * dx, i * dy))
        width += (fan - 1) * dx
        height += (fan - 1) * dy
    doc.modelspace().add_blockref(f"L{depth}", (0, 0))
    doc.saveas(os.path.join(out, f"nested_{depth}x{fan}.dxf"))


for depth, fan in ((16, 2), (12, 10), (5, 20), (63, 1), (64, 1), (100, 1)):
    nested(depth, fan)

doc = ezdxf.new("R2000")
block = doc.blocks.new("SELF")
block.add_line((0, 0), (1, 1))
for i in range(10):
    block.add_blockref("SELF", (2 * i + 2, 0))
doc.modelspace().add_blockref("SELF", (0, 0))
doc.saveas(os.path.join(out, "self_10.dxf"))
