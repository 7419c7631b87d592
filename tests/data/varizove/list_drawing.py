"""Lists what a drawing holds, read strictly by ezdxf: list_drawing.py FILE.

One line per model-space entity, sorted: its type and layer, then the block
name of an insert, or the ends of a line and the centre and radius of a
circle. The exit status is 1 when the file cannot be read or fails its audit.
"""
import sys
import ezdxf

try:
    doc = ezdxf.readfile(sys.argv[1])
except (IOError, ezdxf.DXFError) as error:
    print(f"unreadable: {error}")
    sys.exit(1)
if doc.audit().has_errors:
    print("audit errors")
    sys.exit(1)


def point(p):
    return f"{p[0]:g},{p[1]:g}"


lines = []
for e in doc.modelspace():
    text = f"{e.dxftype()} {e.dxf.layer}"
    if e.dxftype() == "INSERT":
        text += f" {e.dxf.name}"
    elif e.dxftype() == "LINE":
        text += f" {point(e.dxf.start)} {point(e.dxf.end)}"
    elif e.dxftype() == "CIRCLE":
        text += f" {point(e.dxf.center)} r{e.dxf.radius:g}"
    lines.append(text)
print("\n".join(sorted(lines)))
