#!/usr/bin/python3
"""Reference values for the 3D view's guiding-line tests, from OpenCV.

Two distortion-free cameras look at a cube at the origin. OpenCV projects the
locators into both shots (projectPoints), estimates the fundamental matrix from
many exact correspondences (findFundamentalMat, 8-point) and gives, for each
locator's marker in shot B, its epipolar line in shot A
(computeCorrespondEpilines). The values are written as a C++ header that the
tests include; run this again only when the fixture changes:

    /usr/bin/python3 app/tests/data/epipolar_reference.py > app/tests/xvfb/EpipolarReference.h
"""
import numpy as np
import cv2

WIDTH, HEIGHT = 640, 480
FOCAL, CX, CY = 800.0, 320.0, 240.0
CAMERAS = {"A": ((6.0, 3.0, 8.0), (0.0, 0.0, 0.0)), "B": ((-7.0, 2.0, 7.0), (0.2, -0.1, 0.0))}
LOCATORS = [(1.0, 1.0, 1.0), (-1.0, 1.0, 1.0), (1.0, -1.0, 1.0), (0.5, 0.25, -0.75)]


def looking_at(c, target):
    """World-to-camera rotation: camera z towards the target, y down."""
    c, target = np.array(c), np.array(target)
    z = target - c
    z /= np.linalg.norm(z)
    x = np.cross([0.0, -1.0, 0.0], z)
    x /= np.linalg.norm(x)
    y = np.cross(z, x)
    return np.array([x, y, z])


K = np.array([[FOCAL, 0, CX], [0, FOCAL, CY], [0, 0, 1.0]])


def project(points, name):
    c, target = CAMERAS[name]
    r = looking_at(c, target)
    rvec, _ = cv2.Rodrigues(r)
    tvec = -r @ np.array(c)
    out, _ = cv2.projectPoints(np.array(points, dtype=np.float64), rvec, tvec, K, None)
    return out.reshape(-1, 2)


rng = np.random.default_rng(7)
cloud = rng.uniform(-3.0, 3.0, size=(60, 3))
fundamental, _ = cv2.findFundamentalMat(project(cloud, "B"), project(cloud, "A"), cv2.FM_8POINT)
markers_a = project(LOCATORS, "A")
markers_b = project(LOCATORS, "B")
# Lines in image 1 (A) for points of image 2 (B); a^2 + b^2 = 1.
lines = cv2.computeCorrespondEpilines(markers_b.reshape(-1, 1, 2), 2, fundamental.T).reshape(-1, 3)

def v(values):
    return ", ".join("%.12g" % x for x in values)

print("// Written by app/tests/data/epipolar_reference.py (OpenCV %s); do not edit." % cv2.__version__)
print("#pragma once\n\nnamespace epipolar {\n")
print("constexpr int kWidth = %d, kHeight = %d;" % (WIDTH, HEIGHT))
print("constexpr double kFocal = %.12g, kCx = %.12g, kCy = %.12g;" % (FOCAL, CX, CY))
for name, (c, t) in CAMERAS.items():
    print("constexpr double kCentre%s[3] = {%s};" % (name, v(c)))
    print("constexpr double kTarget%s[3] = {%s};" % (name, v(t)))
print("constexpr int kLocatorCount = %d;" % len(LOCATORS))
print("constexpr double kLocators[%d][3] = {%s};" % (len(LOCATORS), ", ".join("{%s}" % v(p) for p in LOCATORS)))
print("// Markers: the locators' pixels in shot A and in shot B.")
print("constexpr double kMarkersA[%d][2] = {%s};" % (len(LOCATORS), ", ".join("{%s}" % v(p) for p in markers_a)))
print("constexpr double kMarkersB[%d][2] = {%s};" % (len(LOCATORS), ", ".join("{%s}" % v(p) for p in markers_b)))
print("// The epipolar line in shot A (a x + b y + c = 0) of each marker in shot B.")
print("constexpr double kEpilinesA[%d][3] = {%s};" % (len(LOCATORS), ", ".join("{%s}" % v(l) for l in lines)))
print("\n} // namespace epipolar")
