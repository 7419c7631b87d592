# Writes the hand-made MAT files of the reader tests, byte by byte, with
# Python's struct module (little-endian single reals), independently of the
# engine's writer. Run from this folder: python3 make_mat.py
import math
import struct

def write(name, symmetry, azimuths_deg, sites_deg, planes):
    values = [symmetry, len(azimuths_deg), len(sites_deg), 0, 0]
    values += [math.radians(a) for a in azimuths_deg]
    values += [math.radians(s) for s in sites_deg]
    for plane in planes:
        values += plane
    with open(name, 'wb') as f:
        f.write(struct.pack('<%df' % len(values), *values))

# Symmetry 3 (0-180): 13 planes every 30 degrees, 4 sites; the file stores the
# planes 0 to 180 (7 planes). Value 100 p + 10 s + 1, except the nadir of each
# plane, which differs (the reader takes plane 0's for all).
az = [30 * i for i in range(13)]
sites = [0, 30, 60, 90]
planes = [[100 * p + 10 * s + 1 if s else 5 + p for s in range(4)] for p in range(7)]
write('sym3_c30.mat', 3, az, sites, planes)

# Symmetry 2 (two planes): planes every 45 degrees, stored 0 to 90 (3 planes).
az = [45 * i for i in range(9)]
planes = [[10 * p + s for s in range(3)] for p in range(3)]
write('sym2_c45.mat', 2, az, [0, 45, 90], planes)

# Symmetry 1 (90-270) without a plane at 270: the reader must refuse it.
write('sym1_no270.mat', 1, [0, 90, 180, 360], [0, 90], [[1, 2], [3, 4], [5, 6]])

# No symmetry, planes every 90 degrees, 3 sites: the value at C 180, gamma 45
# is -999, which no luminaire can give; the reader must refuse the file.
az = [0, 90, 180, 270, 360]
planes = [[100, 80, 10] for p in range(5)]
planes[2][1] = -999
write('negative_cd.mat', 0, az, [0, 45, 90], planes)
