# Golden values of the luminaire-group tests that are not worked by hand: turned
# layouts, aimed targets, box corners and intensity curves. Double precision
# from the rotation matrices, independent of the engine's single-precision
# order of operations; the tests compare with a small tolerance.
#
# Conventions: a group's turn maps local to global as Rz(O) Ry(S) Rx(B); a
# luminaire's own aiming maps its frame as Rz(-azimuth) Rx(inclination)
# Ry(-rotation), and it looks down its own -z axis.
import math

d = math.radians

def rx(a):
    c, s = math.cos(a), math.sin(a)
    return [[1, 0, 0], [0, c, -s], [0, s, c]]

def ry(a):
    c, s = math.cos(a), math.sin(a)
    return [[c, 0, s], [0, 1, 0], [-s, 0, c]]

def rz(a):
    c, s = math.cos(a), math.sin(a)
    return [[c, -s, 0], [s, c, 0], [0, 0, 1]]

def mul(*ms):
    r = [[1, 0, 0], [0, 1, 0], [0, 0, 1]]
    for n in ms:
        r = [[sum(r[i][k] * n[k][j] for k in range(3)) for j in range(3)] for i in range(3)]
    return r

def app(m, v):
    return [sum(m[i][k] * v[k] for k in range(3)) for i in range(3)]

def add(a, b):
    return [a[i] + b[i] for i in range(3)]

def group(o, s, b):
    return mul(rz(d(o)), ry(d(s)), rx(d(b)))

def show(name, v):
    print(name, " ".join("%.5f" % x for x in v))

# Linear row: start (100, 50, 8), SpaceX 10, Orientation 30, Slope 20, Banking 10.
# Luminaire k stands at (100, 50, 0) + R (10 k, 0, 8).
R = group(30, 20, 10)
for k in range(3):
    show("linear turned %d" % k, add([100, 50, 0], app(R, [10 * k, 0, 8])))

# Rectangular 3 x 2: start (0, 0, 6), SpaceX 4, SpaceY 3, Orientation 90.
R = group(90, 0, 0)
for j in range(2):
    for k in range(3):
        show("rect %d" % (k + 3 * j), app(R, [4 * k, 3 * j, 6]))

# Polar ray 1 of a group turned by Orientation 45: CountX 2, SpaceX 5,
# Offset 2, SpaceY 90, start (10, 20, 10): radius 2 and 7 at 90 degrees.
R = group(45, 0, 0)
for k in range(2):
    r = 2 + 5 * k
    show("polar turned ray1 %d" % k,
         add([10, 20, 0], app(R, [r * math.cos(d(90)), r * math.sin(d(90)), 10])))

# Aim: luminaire 1 of a linear row (start (0, 0, 8), SpaceX 10, Orientation 30,
# Slope 10), luminaire azimuth 20, inclination 50, rotation 15; target plane z = 0.
R = group(30, 10, 0)
P = app(R, [10, 0, 8])
axis = app(mul(R, rz(-d(20)), rx(d(50)), ry(-d(15))), [0, 0, -1])
t = (0 - P[2]) / axis[2]
show("target global", [P[i] + t * axis[i] for i in range(3)])

# Box corner 0 and 6 of a luminaire (azimuth 30, inclination 20, rotation 10)
# at the start point (1, 2, 8) of a group turned by Orientation 60, scale 1.5.
R = mul(group(60, 0, 0), rz(-d(30)), rx(d(20)), ry(-d(10)))
for c, corner in ((0, [0.15, -0.4, -0.15]), (6, [-0.15, 0.2, 0.15])):
    show("box %d" % c, add([1, 2, 8], app(R, [1.5 * x for x in corner])))

# Intensity curve in plan 30 of that luminaire, factor 0.01: gamma 60, I 300.
g, i = d(60), 300
R = mul(group(60, 0, 0), rz(-d(30) - d(30)), ry(-d(10)), rx(d(20)))
show("curve", add([1, 2, 8], app(R, [0, i * math.sin(g) * 0.01, -i * math.cos(g) * 0.01])))
