#!/usr/bin/python3
"""Writes the scenes of the incremental pipeline tests: scene_pipe_ring.txt
(eight shots on a ring around eighty markers), scene_pipe_box.txt (twelve
shots at random on the faces of a box around them) and scene_pipe_walk.txt
(a thirty-frame sequence along half a ring), both seeing the markers
from all sides so that 0.5 px of noise leaves the cameras well determined. Same camera model and file
form as make_linear_fixtures.py (numpy is not needed: the standard random
module with a fixed seed). Run from anywhere; the file is written beside this
script and the tests read only the committed output.
"""
import math
import os
import random

HERE = os.path.dirname(os.path.abspath(__file__))

FOCAL = 1000.0
ASPECT = 1.02
CX, CY = 640.5, 478.25
K1 = -0.05
WIDTH, HEIGHT = 1280, 960
SIGMA = 0.5
RING_RADIUS = 7.0
BOX_NEAR, BOX_FAR = 6.0, 8.0


def sub(a, b):
    return [a[i] - b[i] for i in range(3)]


def cross(a, b):
    return [a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]]


def unit(a):
    n = math.sqrt(sum(v * v for v in a))
    return [v / n for v in a]


def look_at(centre, target, up=(0.0, 0.0, 1.0)):
    z = unit(sub(target, centre))
    x = unit(cross(z, up))
    y = cross(z, x)
    return [x, y, z]


def distort(nx, ny):
    """Observed normalised point d with d (1 + k1 |d|^2) = n (Newton on the radius)."""
    r = math.hypot(nx, ny)
    if r == 0.0:
        return nx, ny
    t = r
    for _ in range(50):
        g = t + K1 * t ** 3 - r
        t -= g / (1.0 + 3.0 * K1 * t * t)
    return nx * t / r, ny * t / r


def write_scene(name, shots, markers, rng):
    obs = []
    for si, (c, r) in enumerate(shots):
        for pi, x in enumerate(markers):
            d = sub(x, c)
            xc = [sum(r[k][j] * d[j] for j in range(3)) for k in range(3)]
            if xc[2] <= 0.1:
                continue
            dx, dy = distort(xc[0] / xc[2], xc[1] / xc[2])
            u = FOCAL * dx + CX
            v = FOCAL * ASPECT * dy + CY
            if not (0.0 <= u < WIDTH and 0.0 <= v < HEIGHT):
                continue
            obs.append((si, pi, u, v, u + rng.gauss(0.0, SIGMA), v + rng.gauss(0.0, SIGMA)))
    g = lambda values: " ".join("%.17g" % v for v in values)
    with open(os.path.join(HERE, "scene_%s.txt" % name), "w") as f:
        f.write("# synthetic calibration scene written by make_pipeline_fixtures.py\n")
        f.write("camera %s %d %d\n" % (g((FOCAL, ASPECT, CX, CY, K1)), WIDTH, HEIGHT))
        f.write("sigma %.17g\n" % SIGMA)
        f.write("shots %d\n" % len(shots))
        for i, (c, r) in enumerate(shots):
            f.write("shot %d %s %s\n" % (i, g(c), g(r[0] + r[1] + r[2])))
        f.write("points %d\n" % len(markers))
        for i, x in enumerate(markers):
            f.write("point %d %s\n" % (i, g(x)))
        f.write("observations %d\n" % len(obs))
        for o in obs:
            f.write("obs %d %d %s\n" % (o[0], o[1], g(o[2:])))


def jitter(rng, centre, spread):
    return [centre[i] + rng.uniform(-spread, spread) for i in range(3)]


def main():
    rng = random.Random(20261218)
    markers = [[rng.uniform(-2.0, 2.0), rng.uniform(-2.0, 2.0), rng.uniform(0.0, 2.0)] for _ in range(80)]
    ring = []
    for i in range(8):
        a = 2.0 * math.pi * i / 8.0
        c = [RING_RADIUS * math.cos(a), RING_RADIUS * math.sin(a), rng.uniform(1.0, 2.5)]
        ring.append((c, look_at(c, jitter(rng, (0.0, 0.0, 1.0), 0.3))))
    write_scene("pipe_ring", ring, markers, rng)
    box = []
    for i in range(12):
        # Around the box, a face after the other; the first two shots a
        # quarter turn apart.
        a = 2.0 * math.pi * i / 12.0 + rng.uniform(-0.15, 0.15)
        r = rng.uniform(BOX_NEAR, BOX_FAR) / max(abs(math.cos(a)), abs(math.sin(a)))
        c = [r * math.cos(a), r * math.sin(a), rng.uniform(-1.0, 4.0)]
        box.append((c, look_at(c, jitter(rng, (0.0, 0.0, 1.0), 0.5))))
    write_scene("pipe_box", box, markers, rng)
    walk = []
    for i in range(30):
        # One image sequence: thirty frames along half a ring, a few degrees
        # apart, so that neighbouring frames differ little.
        a = math.pi * i / 29.0 - 0.5 * math.pi
        c = [RING_RADIUS * math.cos(a), RING_RADIUS * math.sin(a), 1.5 + 0.3 * math.sin(3.0 * a)]
        walk.append((c, look_at(c, jitter(rng, (0.0, 0.0, 1.0), 0.1))))
    write_scene("pipe_walk", walk, markers, rng)


if __name__ == "__main__":
    main()
