# Golden values of the settings' and points' transforms, in double precision
# from the rotation matrices (independent of the engine's single-precision
# order of operations; tests compare with a small tolerance).
import math

def rx(a):
    c, s = math.cos(a), math.sin(a)
    return [[1, 0, 0], [0, c, -s], [0, s, c]]

def ry(a):
    c, s = math.cos(a), math.sin(a)
    return [[c, 0, s], [0, 1, 0], [-s, 0, c]]

def rz(a):
    c, s = math.cos(a), math.sin(a)
    return [[c, -s, 0], [s, c, 0], [0, 0, 1]]

def mul(m, n):
    return [[sum(m[i][k] * n[k][j] for k in range(3)) for j in range(3)] for i in range(3)]

def app(m, v):
    return [sum(m[i][k] * v[k] for k in range(3)) for i in range(3)]

d = math.radians
# LocalToGlobal: origin (1, 2, 3), O 30, S 10, B 5 degrees, local (4, -1, 2).
g = app(mul(rz(d(30)), mul(ry(d(10)), rx(d(5)))), [4, -1, 2])
print("LocalToGlobal", [g[0] + 1, g[1] + 2, g[2] + 3])
# GlobalToLocal of the global point (5, 6, 7) with the same system.
l = app(mul(rx(-d(5)), mul(ry(-d(10)), rz(-d(30)))), [5 - 1, 6 - 2, 7 - 3])
print("GlobalToLocal", l)
# Luminaire system of a point at (1, 1, 1): A 40, R 15, I 25 degrees, local (0, 0, -2).
v = app(mul(rz(d(40)), mul(rx(d(25)), ry(d(15)))), [0, 0, -2])
print("LocalToGlobal3", [v[0] + 1, v[1] + 1, v[2] + 1])
# Photometric base M(a 35, i 20, r 10) applied to (1, 2, 3).
a, i, r = d(35), d(20), d(10)
M = [[math.cos(r) * math.cos(a) - math.sin(r) * math.sin(i) * math.sin(a),
      -math.cos(r) * math.sin(a) - math.sin(r) * math.sin(i) * math.cos(a),
      math.sin(r) * math.cos(i)],
     [-math.sin(a) * math.cos(i), -math.cos(a) * math.cos(i), -math.sin(i)],
     [math.cos(r) * math.sin(i) * math.sin(a) + math.sin(r) * math.cos(a),
      math.cos(r) * math.sin(i) * math.cos(a) - math.sin(r) * math.sin(a),
      -math.cos(r) * math.cos(i)]]
print("ChangeReferenceSystem", app(M, [1, 2, 3]))
# Normal of the system O 30, S 10, B 5: the local z axis in global coordinates.
print("NormalVector", app(mul(rz(d(30)), mul(ry(d(10)), rx(d(5)))), [0, 0, 1]))
# EvaluateTarget from (2, 3, 10), azimuth 30, inclination 20, onto z = 0:
# start + (10 tan I sin A, 10 tan I cos A, -10).
t = 10 * math.tan(d(20))
print("EvaluateTarget", [2 + t * math.sin(d(30)), 3 + t * math.cos(d(30)), 0])
