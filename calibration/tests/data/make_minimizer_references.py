#!/usr/bin/python3
"""Writes minimizer_references.txt: the smallest reprojection RMS of the noisy
synthetic scenes, found by scipy.optimize.least_squares (python3-scipy), for
the problems the minimiser tests solve:

- "ring": shots 0 and 1 with the camera model held (two views cannot fix
  it: the sum of squares then falls towards 0 without a minimum);
- "box": shots 0 to 5 with one camera model shared by the shots and free
  (focal, aspect, principal point, k1);
- shot 0's pose held, every other pose and every observed marker free.

The residual of an observation o of a point X in a shot (R, C) is, in pixels,
u = o.x - cx, v = (o.y - cy) / a, s = 1 + k1 (u^2 + v^2) / f^2,
p = R (X - C): (u s - f p.x / p.z, v s - f p.y / p.z).
RMS = sqrt(sum of squared residuals / number of rows).
"""
import os
import sys

import numpy as np
from scipy.optimize import least_squares

HERE = os.path.dirname(os.path.abspath(__file__))


def load(name):
    scene = {"shots": [], "points": [], "obs": []}
    with open(os.path.join(HERE, "scene_%s.txt" % name)) as f:
        for line in f:
            w = line.split()
            if not w or w[0].startswith("#"):
                continue
            if w[0] == "camera":
                scene["camera"] = [float(v) for v in w[1:6]]
            elif w[0] == "shot":
                v = [float(x) for x in w[2:]]
                scene["shots"].append((np.array(v[0:3]), np.array(v[3:12]).reshape(3, 3)))
            elif w[0] == "point":
                scene["points"].append(np.array([float(x) for x in w[2:5]]))
            elif w[0] == "obs":
                scene["obs"].append((int(w[1]), int(w[2]), float(w[5]), float(w[6])))
    return scene


def rodrigues(w):
    t = np.linalg.norm(w)
    if t == 0.0:
        return np.eye(3)
    k = w / t
    kx = np.array([[0, -k[2], k[1]], [k[2], 0, -k[0]], [-k[1], k[0], 0]])
    return np.eye(3) + np.sin(t) * kx + (1 - np.cos(t)) * kx @ kx


def solve(scene, shot_list, free_camera):
    obs = [o for o in scene["obs"] if o[0] in shot_list]
    point_ids = sorted({o[1] for o in obs})
    free_shots = shot_list[1:]
    camera = scene["camera"]
    start_r = {s: scene["shots"][s][1] for s in shot_list}
    x0 = list(camera) if free_camera else []
    first = 5 if free_camera else 0
    for s in free_shots:
        x0 += list(scene["shots"][s][0]) + [0.0, 0.0, 0.0]
    for p in point_ids:
        x0 += list(scene["points"][p])
    x0 = np.array(x0)
    shot_index = {s: i for i, s in enumerate(free_shots)}
    point_index = {p: i for i, p in enumerate(point_ids)}
    o_shot = np.array([o[0] for o in obs])
    o_point = np.array([point_index[o[1]] for o in obs])
    o_xy = np.array([[o[2], o[3]] for o in obs])

    def residuals(x):
        f, a, cx, cy, k1 = x[0:5] if free_camera else camera
        poses = {}
        c0, r0 = scene["shots"][shot_list[0]]
        poses[shot_list[0]] = (c0, r0)
        for s, i in shot_index.items():
            base = first + 6 * i
            poses[s] = (x[base:base + 3], rodrigues(x[base + 3:base + 6]) @ start_r[s])
        pts = x[first + 6 * len(free_shots):].reshape(-1, 3)
        out = np.empty(2 * len(obs))
        u = o_xy[:, 0] - cx
        v = (o_xy[:, 1] - cy) / a
        s = 1.0 + k1 * (u * u + v * v) / (f * f)
        for s_id in shot_list:
            c, r = poses[s_id]
            sel = np.nonzero(o_shot == s_id)[0]
            p = (pts[o_point[sel]] - c) @ r.T
            out[2 * sel] = u[sel] * s[sel] - f * p[:, 0] / p[:, 2]
            out[2 * sel + 1] = v[sel] * s[sel] - f * p[:, 1] / p[:, 2]
        return out

    result = least_squares(residuals, x0, method="trf", x_scale="jac", xtol=1e-15, ftol=1e-15, gtol=1e-15,
                           max_nfev=20000)
    r = residuals(result.x)
    return np.sqrt(np.sum(r * r) / len(r)), len(r)


def main():
    import scipy

    with open(os.path.join(HERE, "minimizer_references.txt"), "w") as out:
        out.write("# written by make_minimizer_references.py with scipy %s\n" % scipy.__version__)
        for name, shots, free_camera in (("ring", [0, 1], False), ("box", [0, 1, 2, 3, 4, 5], True)):
            rms, rows = solve(load(name), shots, free_camera)
            out.write("rms %s %d %.17g\n" % (name, rows, rms))
    return 0


if __name__ == "__main__":
    sys.exit(main())
