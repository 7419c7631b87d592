# Writes the tables of the calculation tests and recomputes, independently of
# the engine, the results of a small project with several luminaires, from the
# formulas of the grid pass, the road luminance and the glare pass (double
# precision, written out from the formulas, not from the engine's code).
# Run from this folder: python3 make_calculation_data.py
#
# Files written:
#   isotropic.mat  250 cd/klm in every direction (C every 90 deg, gamma every 30 deg)
#   asym.mat       I(C, g) = 300 cos^2(g/2) + 80 sin g (1 + cos C), C every 30 deg,
#                  gamma every 15 deg, no symmetry
#   rtable.typ     binary r-table: betas 0, 10, 20, 90, 180 deg, tan gammas
#                  0, 0.5, 1, 2, 3, q(i, j) = (0.04 + 0.005 i) / (1 + t_j^2), Q0 0.07
#   beam.mat       a narrow symmetric beam, I(g) = 1000 (1 - (g / 10 deg)^2) up to
#                  gamma 10 deg and 0 beyond, C every 90 deg, gamma every degree
#   multi_expected.txt  the expected results of the project described below
import math
import struct

# ---------------------------------------------------------------- tables

def f32(x):
    return struct.unpack('<f', struct.pack('<f', x))[0]

def write_floats(name, values):
    with open(name, 'wb') as f:
        f.write(struct.pack('<%df' % len(values), *values))

def write_mat(name, azimuths_deg, sites_deg, intensity):
    values = [0, len(azimuths_deg), len(sites_deg), 0, 0]
    values += [math.radians(a) for a in azimuths_deg]
    values += [math.radians(s) for s in sites_deg]
    for c in azimuths_deg:
        values += [intensity(c, s) for s in sites_deg]
    write_floats(name, values)

def asym(c_deg, g_deg):
    c, g = math.radians(c_deg), math.radians(g_deg)
    return 300 * math.cos(g / 2) ** 2 + 80 * math.sin(g) * (1 + math.cos(c))

ISO_AZ = [0, 90, 180, 270, 360]
ISO_SITES = [30 * i for i in range(7)]
ASYM_AZ = [30 * i for i in range(13)]
ASYM_SITES = [15 * i for i in range(13)]
write_mat('isotropic.mat', ISO_AZ, ISO_SITES, lambda c, s: 250.0)
write_mat('asym.mat', ASYM_AZ, ASYM_SITES, asym)
write_mat('beam.mat', ISO_AZ, list(range(181)),
          lambda c, s: 1000.0 * (1 - (s / 10.0) ** 2) if s < 10 else 0.0)

R_BETAS = [0, 10, 20, 90, 180]
R_TANS = [0, 0.5, 1, 2, 3]
R_Q0 = 0.07

def r_coefficient(i, j):
    return (0.04 + 0.005 * i) / (1 + R_TANS[j] ** 2)

r_values = [len(R_BETAS), len(R_TANS), 0, 0]
r_values += [math.radians(b) for b in R_BETAS] + R_TANS
r_values += [r_coefficient(i, j) for i in range(len(R_BETAS)) for j in range(len(R_TANS))]
r_values += [R_Q0]
write_floats('rtable.typ', r_values)

# The tables as the files hold them (single precision).
ASYM_A = [f32(math.radians(a)) for a in ASYM_AZ]
ASYM_G = [f32(math.radians(s)) for s in ASYM_SITES]
ASYM_I = [[f32(asym(c, s)) for s in ASYM_SITES] for c in ASYM_AZ]
RB = [f32(math.radians(b)) for b in R_BETAS]
RT = [f32(t) for t in R_TANS]
RQ = [[f32(r_coefficient(i, j)) for j in range(len(R_TANS))] for i in range(len(R_BETAS))]

def bracket(axis, x):
    for k in range(len(axis) - 1):
        if axis[k] <= x <= axis[k + 1]:
            return k
    raise ValueError(x)

def bilinear(xs, ys, table, x, y):
    i, j = bracket(xs, x), bracket(ys, y)
    u = (x - xs[i]) / (xs[i + 1] - xs[i])
    v = (y - ys[j]) / (ys[j + 1] - ys[j])
    return ((1 - u) * (1 - v) * table[i][j] + (1 - u) * v * table[i][j + 1] +
            u * (1 - v) * table[i + 1][j] + u * v * table[i + 1][j + 1])

def intensity(c, g):
    return bilinear(ASYM_A, ASYM_G, ASYM_I, c, g)

def reflection(beta, t):
    if t < RT[0] or t > RT[-1]:
        return 0.0  # outside the tan-gamma axis: no coefficient
    # Clear of the last node, where single and double precision might fall
    # on different sides of the axis end.
    assert abs(t - RT[-1]) > 1e-3, t
    return bilinear(RB, RT, RQ, beta, t)

# ---------------------------------------------------------------- geometry

def sub(a, b): return [a[0] - b[0], a[1] - b[1], a[2] - b[2]]
def dot(a, b): return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]
def norm(a): return math.sqrt(dot(a, a))
def rx(d, a):
    c, s = math.cos(a), math.sin(a)
    return [d[0], d[1] * c - d[2] * s, d[1] * s + d[2] * c]
def ry(d, a):
    c, s = math.cos(a), math.sin(a)
    return [d[0] * c + d[2] * s, d[1], -d[0] * s + d[2] * c]
def rz(d, a):
    c, s = math.cos(a), math.sin(a)
    return [d[0] * c - d[1] * s, d[0] * s + d[1] * c, d[2]]
def to_global(l, o, s, b): return rz(ry(rx(l, b), s), o)
def to_local(g, o, s, b): return rx(ry(rz(g, -o), -s), -b)

def aim(a, i, r, d):
    # The rows of the luminaire rotation M(azimuth, inclination, rotation).
    ca, sa, ci, si, cr, sr = (math.cos(a), math.sin(a), math.cos(i), math.sin(i),
                              math.cos(r), math.sin(r))
    m = [[cr * ca - sr * si * sa, -cr * sa - sr * si * ca, sr * ci],
         [-sa * ci, -ca * ci, -si],
         [cr * si * sa + sr * ca, cr * si * ca - sr * sa, -cr * ci]]
    return [dot(row, d) for row in m]

def angle(at, p1, p2):
    a, b = sub(p1, at), sub(p2, at)
    return math.acos(max(-1.0, min(1.0, dot(a, b) / (norm(a) * norm(b)))))

def angle_xy(at, p1, p2):
    a, b = sub(p1, at), sub(p2, at)
    n = math.hypot(a[0], a[1]) * math.hypot(b[0], b[1])
    if n <= 1e-6:
        return 0.0
    return math.acos(max(-1.0, min(1.0, (a[0] * b[0] + a[1] * b[1]) / n)))

def photometric_direction(point, lum):
    # The direction from the luminaire to the point in the luminaire's table:
    # into the group's axes, then aimed.
    t = aim(lum['az'], lum['inc'], lum['rot'], to_local(sub(point, lum['pos']), *lum['turn']))
    c = math.atan2(-t[1], t[0])
    if c < 0:
        c += 2 * math.pi
    g = math.atan2(math.hypot(t[0], t[1]), t[2])
    return c, g

# ---------------------------------------------------------------- the project

D = math.radians
# Group A: two luminaires, 10 klm, MF 0.8, inclination 10 deg; group B: one
# luminaire, 20 klm, MF 0.9, azimuth 180, inclination 5, rotation 3 deg, the
# group turned by 30 deg.
LUMINAIRES = [
    dict(pos=[5, -1, 8], az=0, inc=D(10), rot=0, turn=(0, 0, 0), flux=10, mf=0.8),
    dict(pos=[25, -1, 8], az=0, inc=D(10), rot=0, turn=(0, 0, 0), flux=10, mf=0.8),
    dict(pos=[15, 9, 10], az=D(180), inc=D(5), rot=D(3), turn=(D(30), 0, 0), flux=20, mf=0.9),
]
POINTS = [[0, 0, 0], [10, 2, 0], [20, 4, 0], [30, 1, 0]]
DIRECTIONS = [0, D(90)]           # semi-cylindrical
CAMERA = [10, -20, 1.5]           # radial
OBSERVER = [-60, 3, 1.5]          # luminance, fixed
QO_USED = 0.084                   # the road surface's Qo (the table's Q0 is 0.07)
EYE = [-40, 2, 1.5]               # glare observer
EYE_DIRECTIONS = [0, D(10)]
L_AVE, IL_AVE, RAU = 1.2, 15.0, 0.25
VL_LIMIT, VIEWING, APERTURE = 0.02, D(1), D(20)

out = []
for l, p in enumerate(POINTS):
    sums = {8: 0.0, 1: 0.0, 64: 0.0, 2: 0.0, 4: 0.0, 16: 0.0, (32, 0): 0.0, (32, 1): 0.0}
    for lum in LUMINAIRES:
        L = lum['pos']
        d = norm(sub(L, p))
        c, g = photometric_direction(p, lum)
        i = intensity(c, g) * lum['flux']
        m = lum['mf']
        sums[8] += i
        gv = angle(L, [L[0], L[1], L[2] - 1], p)
        for k, dirn in enumerate(DIRECTIONS):
            q2 = [p[0] + math.cos(dirn), p[1] + math.sin(dirn), p[2]]
            a = angle_xy(p, L, q2)
            sums[(32, k)] += (math.cos(a) + 1) * math.sin(gv) * i * m / (d * d * math.pi)
        sums[64] += (math.cos(gv) + 1) * i * m / (d * d * 4)
        e = -(p[2] - L[2]) * i * m / d ** 3
        sums[1] += max(e, 0.0)
        # Road luminance seen from the observer.
        a = math.hypot(L[0] - p[0], L[1] - p[1])
        b = math.hypot(OBSERVER[0] - p[0], OBSERVER[1] - p[1])
        cosine = ((L[0] - p[0]) * (OBSERVER[0] - p[0]) + (L[1] - p[1]) * (OBSERVER[1] - p[1])) / (a * b)
        beta = math.acos(-cosine)
        h = L[2] - p[2]
        q = reflection(beta, a / abs(h)) * QO_USED / R_Q0
        lw = q * i / (h * h)
        sums[4] += lw
        sums[2] += lw * m
        e = dot(sub(p, L), sub(p, CAMERA)) * i * m / (d ** 3 * norm(sub(p, CAMERA)))
        sums[16] += max(e, 0.0)
    for code in (8, 1, 64, 2, 4):
        out.append('grid %d %d -1 %.9g' % (code, l, sums[code]))
    out.append('grid 16 %d 0 %.9g' % (l, sums[16]))
    for k in range(len(DIRECTIONS)):
        out.append('grid 32 %d %d %.9g' % (l, k, sums[(32, k)]))

groups = [LUMINAIRES[0:2], LUMINAIRES[2:3]]
for k, dirn in enumerate(EYE_DIRECTIONS):
    v = [math.sin(D(91)) * math.cos(dirn), math.sin(D(91)) * math.sin(dirn), math.cos(D(91))]
    w = [-math.sin(APERTURE) * math.cos(dirn), -math.sin(APERTURE) * math.sin(dirn),
         math.cos(APERTURE)]
    sight = [EYE[0] + 10 * math.cos(VIEWING) * math.cos(dirn),
             EYE[1] + 10 * math.cos(VIEWING) * math.sin(dirn), EYE[2] - 10 * math.sin(VIEWING)]
    vl_ti = vl_gr = 0.0
    for group in groups:
        ti_sum = gr_sum = 0.0
        for lum in group:
            L = lum['pos']
            dist = norm(sub(L, EYE))
            in_view = dot(sub(L, EYE), w) <= 0
            theta = angle(EYE, L, sight)
            if theta < D(1.5) or theta > D(60):
                continue
            c, g = photometric_direction(EYE, lum)
            e = max(0.0, intensity(c, g) * lum['flux'] * dot(sub(L, EYE), v) / dist ** 3)
            veil = 0.003 * e / theta ** 2
            if in_view and VL_LIMIT * ti_sum < veil:
                ti_sum += veil
            gr_sum += veil
        vl_ti += ti_sum
        vl_gr += gr_sum
    ti = 65 * vl_ti / L_AVE ** 0.8
    lve = RAU * IL_AVE * 0.035 / math.pi
    gr = max(0.0, 27 + 24 * math.log10(vl_gr / lve ** 0.9))
    out.append('observer 1 %d %.9g' % (k, vl_ti))
    out.append('observer 4 %d %.9g' % (k, vl_gr))
    out.append('observer 8 %d %.9g' % (k, ti))
    out.append('observer 32 %d %.9g' % (k, gr))

with open('multi_expected.txt', 'w') as f:
    f.write('# kind code index ext value: the project of make_calculation_data.py\n')
    f.write('\n'.join(out) + '\n')
print('\n'.join(out))
