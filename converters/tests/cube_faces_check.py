#!/usr/bin/python3
"""Checks six panorama cube faces against the panorama they were made from.

usage: cube_faces_check.py sph|cyl WIDTH HEIGHT FOLDER

The panorama (WIDTH x HEIGHT) was painted by the test from colour(direction)
below: column x looks at azimuth x / R (R = WIDTH / 2 pi); row y at elevation
(h2 - y) / R on a sphere, or at height (h2 - y) on a cylinder of radius R.
FOLDER holds Sphere2Cube_f.ppm ... Sphere2Cube_d.ppm.

Each face pixel's ray comes from the cube alone: the side faces stand at
distance R round the centre, the front one facing azimuth 45 degrees and the
others following in steps of 90 degrees (right, back, left), pixel centres one
unit apart, rows downwards; the up and down faces lie at height +R and -R with
their bottom and top edges on the front face. A ray whose panorama row lies
inside the image (with a margin) must show colour(ray) within the tolerance; a
ray well off a cylindrical panorama must stay black. The cap centres are
checked on their own: black on a cylinder, the first and last rows on a sphere.
Prints what it checked; exit status 0 when every pixel passes.
"""
import sys

import numpy as np

PI = 3.14159265359
TOLERANCE = 3  # bilinear rounding, 8-bit steps and the half-pixel offsets
MARGIN = 2.0   # rows this close to the panorama's edge are not judged


def colour(d):
    d = d / np.linalg.norm(d, axis=-1, keepdims=True)
    return 128.0 + 100.0 * d


def read_ppm(path):
    with open(path, 'rb') as f:
        data = f.read()
    fields = []
    pos = 0
    while len(fields) < 4:
        while data[pos:pos + 1].isspace():
            pos += 1
        if data[pos:pos + 1] == b'#':
            pos = data.index(b'\n', pos)
            continue
        end = pos
        while not data[end:end + 1].isspace():
            end += 1
        fields.append(data[pos:end])
        pos = end
    assert fields[0] == b'P6' and fields[3] == b'255', path
    w, h = int(fields[1]), int(fields[2])
    pixels = np.frombuffer(data[pos + 1:pos + 1 + w * h * 3], dtype=np.uint8)
    return pixels.reshape(h, w, 3).astype(np.float64)


def horizontal(azimuth):
    return np.array([np.cos(azimuth), np.sin(azimuth), 0.0])


def main():
    kind, width, height, folder = sys.argv[1], int(sys.argv[2]), int(sys.argv[3]), sys.argv[4]
    spherical = kind == 'sph'
    R = width / (2 * PI)
    N = int(R)
    h2 = height // 2
    up = np.array([0.0, 0.0, 1.0])
    offsets = np.arange(2 * N) - N + 0.5
    cols, rows = np.meshgrid(offsets, offsets)  # [row, column]

    rays = {}
    for letter, k in (('f', 0), ('r', 1), ('b', 2), ('l', 3)):
        a = k * PI / 2 + PI / 4
        normal, tangent = horizontal(a), horizontal(a + PI / 2)
        rays[letter] = R * normal + cols[..., None] * tangent - rows[..., None] * up
    e_u, e_v = horizontal(3 * PI / 4), horizontal(PI / 4)
    rays['u'] = R * up + cols[..., None] * e_u + rows[..., None] * e_v
    rays['d'] = -R * up + cols[..., None] * e_u - rows[..., None] * e_v

    failures = []
    judged = black = 0
    worst = 0.0
    for letter, d in rays.items():
        face = read_ppm(f'{folder}/Sphere2Cube_{letter}.ppm')
        if face.shape != (2 * N, 2 * N, 3):
            failures.append(f'face {letter}: {face.shape[1]} x {face.shape[0]}, not {2 * N} square')
            continue
        rho = np.hypot(d[..., 0], d[..., 1])
        if spherical:
            row = h2 - R * np.arctan2(d[..., 2], rho)
        else:
            row = h2 - R * d[..., 2] / rho
        inside = (row >= MARGIN) & (row <= height - 1 - MARGIN)
        off = (row < -MARGIN) | (row > height - 1 + MARGIN)
        if letter in 'ud':
            # The cap centres are judged below.
            inside[N - 1:N + 1, N - 1:N + 1] = False
            off[N - 1:N + 1, N - 1:N + 1] = False
        error = np.abs(face - colour(d)).max(axis=-1)
        judged += int(inside.sum())
        if inside.any():
            worst = max(worst, float(error[inside].max()))
        bad = inside & (error > TOLERANCE)
        for r, c in list(zip(*np.nonzero(bad)))[:20]:
            failures.append(f'face {letter} row {r} column {c}: {face[r, c]} where {colour(d[r, c])} was painted')
        lit = off & (face.max(axis=-1) > 0)
        black += int(off.sum())
        for r, c in list(zip(*np.nonzero(lit)))[:20]:
            failures.append(f'face {letter} row {r} column {c}: {face[r, c]} for a ray off the panorama')
        centre = face[N - 1:N + 1, N - 1:N + 1].reshape(-1, 3)
        if letter in 'ud':
            if spherical:
                first = letter == 'u'
                pole_row = 0 if first else height - 1
                elevation = (h2 - pole_row) / R
                expected = colour(np.array([np.cos(elevation), 0.0, np.sin(elevation)]))
                # The pole rows vary with azimuth only through cos(elevation).
                spread = 100 * abs(np.cos(elevation)) + TOLERANCE
                if np.abs(centre - expected).max() > spread:
                    failures.append(f'face {letter} centre {centre.tolist()}: not row {pole_row}')
            elif centre.max() > 0:
                failures.append(f'face {letter} centre {centre.tolist()}: not black')

    print(f'{kind} {width} x {height}: faces {2 * N} square, {judged} pixels judged '
          f'(worst {worst:.2f}), {black} off the panorama')
    for line in failures[:20]:
        print(line)
    if judged + black < 0.9 * 6 * (2 * N) ** 2:
        print('too few pixels judged')
        return 1
    return 1 if failures else 0


if __name__ == '__main__':
    sys.exit(main())
