# Expected surround ratio of a CEN 2004 road with a hard shoulder under
# right-hand driving, worked out from the road's geometry alone (not from the
# engine):
#   three lanes of 3.75 (W = 11.25), hard shoulder E = 2.5 between y = 0 and
#   2.5, so the carriageway lies between y = 2.5 and 13.75; single-sided
#   right, spacing 40, height 12, overhang 1, tilt 10: one row of isotropic
#   luminaires at y = 1, z = 12 (the tilt turns an isotropic source into the
#   same one), x = -40 .. 160 (step back from 0 while >= -5 x 12 = -60; end
#   with the first beyond 12 x 12 = 144).
#   Points along the road: 40 > 30, 40 / 3 leaves 1, so 14 points spaced
#   40 / 14 from x = 20 / 14.
#   Strips: width min(11.25 / 2, 5) = 5, n(5) = 4 rows spaced 1.25, h = 0.625,
#   g = 4.375; their first rows at the carriageway's edges y = 2.5 and 13.75:
#   13.75 + h, 13.75 - g (far edge: outside, inside), 2.5 - g, 2.5 + h (near
#   edge: outside, inside).
# Horizontal illuminance of an isotropic source: I h / d^3 (I cancels in the ratio).
# SR with the average method: (E(outside far) + E(outside near)) /
# (E(inside far) + E(inside near)); with the minimum method the smaller of the
# two edges' ratios.
# Run: python3 cen2004_shoulder_surround_ratio.py
W, E, S, H, OH = 11.25, 2.5, 40.0, 12.0, 1.0
luminaires = [(-40.0 + S * k, OH, H) for k in range(6)]
count = 14
space = S / count
w, n = 5.0, 4
h, g = w / (2 * n), w - w / (2 * n)


def average(y0):
    total = 0.0
    for i in range(count):
        for j in range(n):
            x, y = space / 2 + space * i, y0 + (w / n) * j
            for lx, ly, lz in luminaires:
                d2 = (x - lx) ** 2 + (y - ly) ** 2 + lz ** 2
                total += lz / d2 ** 1.5
    return total / (count * n)


for name, shift in (("at the carriageway's edges", E), ("without the shift (the old fault)", 0.0)):
    firsts = [W + h + shift, W - g + shift, -g + shift, h + shift]
    e = [average(y0) for y0 in firsts]
    print(name)
    print("  averages (relative):", e)
    print("  SR (average method) = %.6f" % ((e[0] + e[2]) / (e[1] + e[3])))
    print("  SR (minimum method) = %.6f" % min(e[0] / e[1], e[2] / e[3]))
