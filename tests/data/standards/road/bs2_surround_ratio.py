# Expected surround ratio of the BS2 road of the end-to-end test, worked out
# from the road's geometry alone (not from the engine):
#   two lanes of 3.5 (W = 7), single-sided left, spacing 30, height 10,
#   overhang 1: one row of isotropic luminaires at y = 6, z = 10, x = -30 .. 150
#   (step back from 0 while >= -50; end with the first beyond 120).
#   Strips: width min(7 / 2, 5) = 3.5, 4 rows spaced 0.875, 10 points spaced 3
#   from x = 1.5; first rows at y = 7.4375, 3.9375, -3.0625, 0.4375.
# Horizontal illuminance of an isotropic source: I h / d^3 (I cancels in the ratio).
# SR = min(E(outside far) / E(inside far), E(outside near) / E(inside near)).
# Run: python3 bs2_surround_ratio.py
W, S, H, OH = 7.0, 30.0, 10.0, 1.0
luminaires = [(-30.0 + S * k, W - OH, H) for k in range(7)]
w, n = 3.5, 4
firsts = [W + w / (2 * n), W - w * (2 * n - 1) / (2 * n), -w * (2 * n - 1) / (2 * n), w / (2 * n)]


def average(y0):
    total = 0.0
    for i in range(10):
        for j in range(n):
            x, y = 1.5 + 3.0 * i, y0 + (w / n) * j
            for lx, ly, lz in luminaires:
                d2 = (x - lx) ** 2 + (y - ly) ** 2 + lz ** 2
                total += lz / d2 ** 1.5
    return total / (10 * n)


e = [average(y0) for y0 in firsts]
print("averages (relative):", e)
print("SR = %.6f" % min(e[0] / e[1], e[2] / e[3]))
