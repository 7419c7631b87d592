#!/usr/bin/python3
"""Independent reader of constraint files, built on olefile.

usage: decode_constraints.py FILE

Prints the file's elements, sorted ("D storage", "F stream size"), then one
line per constraint of "IConstraints/Contents":
  type=T id=N locked=0|1 applicable=0|1 description=D category=C
followed by "  Name=value%tolerance" for every requirement that is set or has
a tolerance (values with %g). An absent text prints as None, others quoted.
The stream is decoded by the layout of a constraint file (every constraint
with the emergency-lane fields); bytes left over or missing fail the script.
A stream path given as second argument (e.g. "IProject/Contents") is printed
in hex after the constraints.
"""
import struct
import sys

import olefile

NAMES = ["TI", "SR", "EMin", "EAve", "EUo", "LMin", "LAve", "LAve2", "Uo", "Ul",
         "VEMin", "VEAve", "SEMin", "SEAve", "CEMin", "CEAve", "Ul2", "Uo2", "TI2"]


class Reader:
    def __init__(self, data):
        self.data, self.pos = data, 0

    def take(self, fmt):
        size = struct.calcsize(fmt)
        if self.pos + size > len(self.data):
            raise SystemExit("stream ends inside a field at %d" % self.pos)
        values = struct.unpack_from(fmt, self.data, self.pos)
        self.pos += size
        return values

    def text(self):
        (n,) = self.take("<i")
        if n == 0:
            return None
        raw = bytes(self.take("<%ds" % n)[0])
        if n < 2 or n % 2 or raw[-2:] != b"\0\0":
            raise SystemExit("bad text at %d" % self.pos)
        return raw[:-2].decode("utf-16-le")


def quoted(t):
    return "None" if t is None else '"%s"' % t


def main():
    ole = olefile.OleFileIO(sys.argv[1], raise_defects=olefile.DEFECT_INCORRECT)
    lines = []
    for entry in ole.listdir(streams=True, storages=True):
        name = "/".join(entry)
        if ole.get_type(entry) == olefile.STGTY_STORAGE:
            lines.append("D " + name)
        else:
            lines.append("F %s %d" % (name, ole.get_size(entry)))
    for line in sorted(lines):
        print(line)

    r = Reader(ole.openstream("IConstraints/Contents").read())
    (count,) = r.take("<i")
    for _ in range(count):
        locked, applicable, ctype, cid = r.take("<HHii")
        description, category = r.text(), r.text()
        tol, req = [], []
        for n in (10, 6, 3):
            tol += r.take("<%di" % n)
            req += r.take("<%df" % n)
        print("type=%d id=%d locked=%d applicable=%d description=%s category=%s" %
              (ctype, cid, locked != 0, applicable != 0, quoted(description), quoted(category)))
        for name, t, v in zip(NAMES, tol, req):
            if v >= 0 or t != 0:
                print("  %s=%g%%%d" % (name, v, t))
    if r.pos != len(r.data):
        raise SystemExit("%d bytes left over" % (len(r.data) - r.pos))
    if len(sys.argv) > 2:
        print(ole.openstream(sys.argv[2]).read().hex())
    ole.close()


if __name__ == "__main__":
    main()
