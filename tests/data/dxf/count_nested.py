"""Prints what drawing each file costs, read and counted apart from the
reader under test: count_nested.py FILE...

One line a file: its name and its count, or "endless" when a block inserts
itself, directly or through others. A LINE counts 1, an INSERT 1 and what the
content of its block counts (as often as it is inserted). Any other entity
makes the exit status 1.
"""
import os
import sys

import ezdxf


class Endless(Exception):
    pass


def count(doc):
    memo, under_way = {}, set()

    def entities(layout):
        total = 0
        for e in layout:
            if e.dxftype() == "LINE":
                total += 1
            elif e.dxftype() == "INSERT":
                total += 1 + block(e.dxf.name)
            else:
                raise ValueError(f"unexpected {e.dxftype()}")
        return total

    def block(name):
        if name in under_way:
            raise Endless()
        if name not in memo:
            under_way.add(name)
            memo[name] = entities(doc.blocks.get(name))
            under_way.discard(name)
        return memo[name]

    return entities(doc.modelspace())


for path in sys.argv[1:]:
    try:
        value = str(count(ezdxf.readfile(path)))
    except Endless:
        value = "endless"
    print(os.path.basename(path), value)
