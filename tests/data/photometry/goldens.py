# Expected values for the interpolation and derived-quantity tests.
#  - Kernels: the formulas evaluated step by step in IEEE single precision
#    (each operation rounded to float32), so the tests can ask for exact bits.
#  - Derived quantities: double-precision references from closed forms or plain
#    sums, compared with a tolerance.
import math
import struct

def f(x):
    return struct.unpack('f', struct.pack('f', x))[0]

def lin(x, x0, x1, y0, y1):
    return f(f(y0) + f(f(f(f(x) - f(x0)) * f(f(y1) - f(y0))) / f(f(x1) - f(x0))))

def quad(x, x0, x1, x2, y0, y1, y2):
    x, x0, x1, x2, y0, y1, y2 = map(f, (x, x0, x1, x2, y0, y1, y2))
    l1 = f(f(f(x - x0) * f(x2 - x)) / f(f(x1 - x0) * f(x2 - x1)))
    l2 = f(f(f(x - x0) * f(x - x1)) / f(f(x2 - x0) * f(x2 - x1)))
    return f(f(f(f(f(1 - l1) - l2) * y0) + f(l1 * y1)) + f(l2 * y2))

print("Linear(0.3; 0.1, 0.7; 2.5, -1.25) =", repr(lin(0.3, 0.1, 0.7, 2.5, -1.25)))
print("Quadratic(0.3; 0.1, 0.5, 0.9; 2, 3, 7) =", repr(quad(0.3, 0.1, 0.5, 0.9, 2, 3, 7)))
# Bilinear: rows along s first, then along u.
r0 = lin(0.25, 0.0, 1.0, 10, 20)
r1 = lin(0.25, 0.0, 1.0, 30, 50)
print("Bilinear(0.4; 0, 1; 0.25; 0, 1; 10, 20, 30, 50) =", repr(lin(0.4, 0.0, 1.0, r0, r1)))
q = [quad(0.6, 0, 0.5, 1.5, *row) for row in ([1, 2, 4], [3, 1, 0], [5, 5, 8])]
print("Biquadratic(0.8; 0, 1, 2; 0.6; 0, 0.5, 1.5; ...) =", repr(quad(0.8, 0, 1, 2, *q)))
ql = [lin(0.6, 0, 1.5, *row) for row in ([1, 4], [3, 0], [5, 8])]
print("QuadraticLinear(0.8; 0, 1, 2; 0.6; 0, 1.5; ...) =", repr(quad(0.8, 0, 1, 2, *ql)))
lq = [quad(0.6, 0, 0.5, 1.5, *row) for row in ([1, 2, 4], [3, 1, 0])]
print("LinearQuadratic(0.8; 0, 1; 0.6; 0, 0.5, 1.5; ...) =", repr(lin(0.8, 0, 1, *lq)))

# Wrap-around of the quadratic azimuth patch: planes every 30 degrees with
# F = [5, 7, 4, 9, 6, 2, 8, 3, 1, 6, 4, 10, 5] (the last plane repeats the first).
F = [5, 7, 4, 9, 6, 2, 8, 3, 1, 6, 4, 10, 5]
def lagrange(x, xs, ys):
    total = 0.0
    for i in range(3):
        term = ys[i]
        for j in range(3):
            if i != j:
                term *= (x - xs[j]) / (xs[i] - xs[j])
        total += term
    return total
r = math.radians
print("wrap at 10 deg:", lagrange(r(10), [r(-30), 0, r(30)], [F[11], F[0], F[1]]))
print("wrap at 350 deg:", lagrange(r(350), [r(330), r(360), r(390)], [F[11], F[12], F[1]]))
print("inner at 100 deg (planes 60, 90, 120):", lagrange(r(100), [r(60), r(90), r(120)], [F[2], F[3], F[4]]))
print("inner at 110 deg (planes 90, 120, 150):", lagrange(r(110), [r(90), r(120), r(150)], [F[3], F[4], F[5]]))

# Utilisation factor of an isotropic table (I0 = 100 cd/klm), luminaire at
# (4.95, -0.05, 1), points (0.1 c, 0.1 (r - 1), 0): E = I0 h / d^3, summed
# with weight 0.001 per point.
def uf_rows(n):
    total, out = 0.0, [0.0]
    for row in range(1, n):
        s = 0.0
        for c in range(100):
            dx, dy, dz = 0.1 * c - 4.95, 0.1 * (row - 1) + 0.05, -1.0
            d = math.sqrt(dx * dx + dy * dy + dz * dz)
            s += 100 * 1.0 / d ** 3 * 0.001
        total += s
        out.append(total)
    return out
uf = uf_rows(51)
print("UF isotropic k=1, 10, 50:", uf[1], uf[10], uf[50])
# The same as the solid angle of the strip [-5, 5] x [0, 0.1 k] seen from
# height 1 (the midpoint sum approximates it).
def omega(x1, x2, y1, y2, h=1.0):
    g = lambda x, y: math.atan(x * y / (h * math.sqrt(x * x + y * y + h * h)))
    return g(x2, y2) - g(x1, y2) - g(x2, y1) + g(x1, y1)
print("closed form k=50:", 100 * omega(-5, 5, 0, 5) * 0.1)

# Efficiency of I = 100 cos(gamma) up to 90 degrees (0 beyond) on sites every
# 10 degrees up to 180: zones summed as mean of the end values times
# 2 pi (cos a - cos b), times 0.1.
sites = [math.radians(10 * i) for i in range(19)]
I = [100 * math.cos(g) if g <= math.pi / 2 + 1e-9 else 0.0 for g in sites]
I = [max(v, 0.0) for v in I]
eff = sum(2 * math.pi * (math.cos(sites[i - 1]) - math.cos(sites[i])) * (I[i - 1] + I[i]) / 2
          for i in range(1, 19)) * 0.1
print("Efficiency cos table, all zones:", eff, " exact integral:", 0.1 * 100 * math.pi)
# From 25 degrees (between 20 and 30) to 90: the first zone uses the mean of
# I(30) and I interpolated at 25 over the whole zone 20..30.
i25 = I[2] + (I[3] - I[2]) * 0.5
first = 2 * math.pi * (math.cos(sites[2]) - math.cos(sites[3])) * (I[3] + i25) / 2
rest = sum(2 * math.pi * (math.cos(sites[i - 1]) - math.cos(sites[i])) * (I[i - 1] + I[i]) / 2
           for i in range(4, 10))
print("Efficiency cos table, 25..90:", 0.1 * (first + rest))
