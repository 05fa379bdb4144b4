#!/usr/bin/python3
"""Writes the synthetic calibration scenes and the reference values the
linear estimators are checked against.

Scenes (numpy, fixed seed): scene_ring.txt and scene_box.txt.
References (OpenCV 4.6 from python3-opencv, numpy): linear_references.txt.

Run from anywhere; the files are written beside this script. The tests only
read the committed output, so neither numpy nor OpenCV is needed to test.

Camera model of the scenes: a world point X is R X + t in the camera frame
(t = -R C, the rows of R are the camera axes); the ideal normalised point n
and the observed normalised point d satisfy n = d (1 + k1 |d|^2); pixels are
(f dx + cx, f a dy + cy). Noise is Gaussian, added to the pixels.
"""
import os
import sys

import numpy as np

HERE = os.path.dirname(os.path.abspath(__file__))

FOCAL = 1000.0
ASPECT = 1.02
CX, CY = 640.5, 478.25
K1 = -0.05
WIDTH, HEIGHT = 1280, 960
SIGMA = 0.5


def look_at(centre, target, up=(0.0, 0.0, 1.0)):
    z = np.asarray(target, float) - centre
    z /= np.linalg.norm(z)
    x = np.cross(z, up)
    x /= np.linalg.norm(x)
    y = np.cross(z, x)
    return np.vstack([x, y, z])


def distort(n):
    """Observed normalised point d with d (1 + k1 |d|^2) = n (Newton on the radius)."""
    r = np.linalg.norm(n)
    if r == 0.0:
        return n.copy()
    t = r
    for _ in range(50):
        g = t + K1 * t ** 3 - r
        t -= g / (1.0 + 3.0 * K1 * t * t)
    return n * (t / r)


def undistort_pixel(u, v):
    """The camera-plane point of a pixel: inverse intrinsic map, then n = d (1 + k1 |d|^2)."""
    d = np.array([(u - CX) / FOCAL, (v - CY) / (FOCAL * ASPECT)])
    return d * (1.0 + K1 * d.dot(d))


def make_scene(name, centres, targets, points, rng):
    shots = []
    for c, t in zip(centres, targets):
        shots.append((np.asarray(c, float), look_at(np.asarray(c, float), t)))
    obs = []
    for si, (c, r) in enumerate(shots):
        for pi, x in enumerate(points):
            xc = r @ (x - c)
            if xc[2] <= 0.1:
                continue
            d = distort(xc[:2] / xc[2])
            u = FOCAL * d[0] + CX
            v = FOCAL * ASPECT * d[1] + CY
            if not (0.0 <= u < WIDTH and 0.0 <= v < HEIGHT):
                continue
            nu, nv = rng.normal(0.0, SIGMA, 2)
            obs.append((si, pi, u, v, u + nu, v + nv))
    path = os.path.join(HERE, "scene_%s.txt" % name)
    with open(path, "w") as f:
        f.write("# synthetic calibration scene written by make_linear_fixtures.py\n")
        f.write("camera %.17g %.17g %.17g %.17g %.17g %d %d\n" % (FOCAL, ASPECT, CX, CY, K1, WIDTH, HEIGHT))
        f.write("sigma %.17g\n" % SIGMA)
        f.write("shots %d\n" % len(shots))
        for i, (c, r) in enumerate(shots):
            f.write("shot %d %s %s\n" % (i, " ".join("%.17g" % v for v in c),
                                         " ".join("%.17g" % v for v in r.ravel())))
        f.write("points %d\n" % len(points))
        for i, x in enumerate(points):
            f.write("point %d %s\n" % (i, " ".join("%.17g" % v for v in x)))
        f.write("observations %d\n" % len(obs))
        for o in obs:
            f.write("obs %d %d %.17g %.17g %.17g %.17g\n" % o)
    return shots, points, obs


def scenes():
    rng = np.random.default_rng(20261217)
    markers = rng.uniform([-2.0, -2.0, 0.0], [2.0, 2.0, 2.0], size=(40, 3))
    ring_centres, ring_targets = [], []
    for i in range(8):
        a = 2.0 * np.pi * i / 8.0
        ring_centres.append((10.0 * np.cos(a), 10.0 * np.sin(a), 1.5))
        ring_targets.append(rng.uniform([-0.3, -0.3, 0.7], [0.3, 0.3, 1.3]))
    ring = make_scene("ring", ring_centres, ring_targets, markers, rng)
    box_centres = rng.uniform([-3.0, -12.0, -1.0], [3.0, -8.0, 3.0], size=(6, 3))
    box_targets = rng.uniform([-0.5, -0.5, 0.5], [0.5, 0.5, 1.5], size=(6, 3))
    box = make_scene("box", box_centres, box_targets, markers, rng)
    return {"ring": ring, "box": box}


def fmt(values):
    return " ".join("%.17g" % v for v in np.asarray(values, float).ravel())


def references(all_scenes, out):
    import cv2

    cv2.setRNGSeed(7)
    out.write("# reference values written by make_linear_fixtures.py with OpenCV %s and numpy %s\n"
              % (cv2.__version__, np.__version__))
    for name, (shots, points, obs) in all_scenes.items():
        for noisy in (0, 1):
            col = 4 if noisy else 2
            per_shot = {}
            for o in obs:
                per_shot.setdefault(o[0], {})[o[1]] = (o[col], o[col + 1])
            # Pose with known intrinsic values: solvePnP on camera-plane points.
            for si in range(len(shots)):
                ids = sorted(per_shot.get(si, {}))
                if len(ids) < 6:
                    continue
                img = np.array([undistort_pixel(*per_shot[si][i]) for i in ids])
                wld = np.array([points[i] for i in ids])
                ok, rvec, tvec = cv2.solvePnP(wld, img, np.eye(3), None, flags=cv2.SOLVEPNP_ITERATIVE)
                r, _ = cv2.Rodrigues(rvec)
                c = -r.T @ tvec.ravel()
                out.write("solvepnp %s %d %d %s %s\n" % (name, noisy, si, fmt(r), fmt(c)))
            # Relative orientation of shots 0 and 1 on camera-plane points.
            for a, b in ((0, 1), (0, 2)):
                ids = sorted(set(per_shot.get(a, {})) & set(per_shot.get(b, {})))
                pa = np.array([undistort_pixel(*per_shot[a][i]) for i in ids])
                pb = np.array([undistort_pixel(*per_shot[b][i]) for i in ids])
                e, mask = cv2.findEssentialMat(pa, pb, np.eye(3), method=cv2.LMEDS)
                _, r, t, _ = cv2.recoverPose(e[:3], pa, pb, np.eye(3))
                out.write("essential %s %d %d %d %s %s\n" % (name, noisy, a, b, fmt(r), fmt(t)))
                # Triangulation from the true poses of both shots.
                pa_h = pa.T.copy()
                pb_h = pb.T.copy()
                ra, ca = shots[a][1], shots[a][0]
                rb, cb = shots[b][1], shots[b][0]
                p1 = np.hstack([ra, (-ra @ ca)[:, None]])
                p2 = np.hstack([rb, (-rb @ cb)[:, None]])
                xs = cv2.triangulatePoints(p1, p2, pa_h, pb_h)
                for k, i in enumerate(ids):
                    x = xs[:, k]
                    out.write("triangulate %s %d %d %d %d %s\n" % (name, noisy, a, b, i, fmt(x[:3] / x[3])))
                # The four image-to-image fits on pixels, numpy's lstsq.
                p = np.array([per_shot[a][i] for i in ids])
                q = np.array([per_shot[b][i] for i in ids])
                for kind in range(4):
                    h = fit_lstsq(p, q, kind)
                    w = (h @ np.hstack([p, np.ones((len(p), 1))]).T).T
                    res = w[:, :2] / w[:, 2:3] - q
                    out.write("fit %s %d %d %d %d %s\n" % (name, noisy, a, b, kind,
                                                          fmt([np.sum(res[:, 0] ** 2), np.sum(res[:, 1] ** 2)])))
        # Decomposition of projection matrices: the true K [R | t] of each shot
        # with a fixed perturbation, so that K carries a skew and R is not exact.
        prng = np.random.default_rng(31)
        k = np.array([[FOCAL, 0.0, CX], [0.0, FOCAL * ASPECT, CY], [0.0, 0.0, 1.0]])
        for si, (c, r) in enumerate(shots):
            p = k @ np.hstack([r, (-r @ c)[:, None]])
            p = p * (1.0 + 1e-3 * prng.standard_normal(p.shape)) * (0.5 + si)
            kk, rr, cc = cv2.decomposeProjectionMatrix(p)[:3]
            # OpenCV may answer a K with negative diagonal entries; fold the signs into R.
            s = np.diag(np.sign(np.diag(kk)))
            kk, rr = kk @ s, s @ rr
            out.write("decompose %s %d %s %s %s %s\n" % (name, si, fmt(p), fmt(kk / kk[2, 2]), fmt(rr),
                                                         fmt(cc[:3, 0] / cc[3, 0])))


def fit_lstsq(p, q, kind):
    n = len(p)
    if kind == 0:
        t = np.mean(q - p, axis=0)
        return np.array([[1.0, 0.0, t[0]], [0.0, 1.0, t[1]], [0.0, 0.0, 1.0]])
    rows, rhs = [], []
    for (px, py), (qx, qy) in zip(p, q):
        if kind == 1:
            rows += [[px, -py, 1.0, 0.0], [py, px, 0.0, 1.0]]
        elif kind == 2:
            rows += [[px, py, 1.0, 0.0, 0.0, 0.0], [0.0, 0.0, 0.0, px, py, 1.0]]
        else:
            rows += [[px, py, 1.0, 0.0, 0.0, 0.0, -px * qx, -py * qx],
                     [0.0, 0.0, 0.0, px, py, 1.0, -px * qy, -py * qy]]
        rhs += [qx, qy]
    h = np.linalg.lstsq(np.array(rows), np.array(rhs), rcond=None)[0]
    if kind == 1:
        a, b, tx, ty = h
        return np.array([[a, -b, tx], [b, a, ty], [0.0, 0.0, 1.0]])
    if kind == 2:
        return np.array([h[0:3], h[3:6], [0.0, 0.0, 1.0]])
    return np.array([h[0:3], h[3:6], [h[6], h[7], 1.0]])


def main():
    all_scenes = scenes()
    with open(os.path.join(HERE, "linear_references.txt"), "w") as out:
        references(all_scenes, out)
    return 0


if __name__ == "__main__":
    sys.exit(main())
