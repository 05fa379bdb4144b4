#!/usr/bin/python3
"""Writes homography_references.txt: OpenCV's decomposition of the
homographies of pairs of shots of the planar test scene (markers on one
wall), the independent reference of the calibration's own decomposition.

Input: homography_pairs.txt, the homographies that the test estimates from
the scene's pairs ("pair a b" and nine reals, row-major, second ~ H first in
camera-plane coordinates). The test writes it when run with
TF_WRITE_HOMOGRAPHY_PAIRS set to its path:

  TF_WRITE_HOMOGRAPHY_PAIRS=calibration/tests/data/homography_pairs.txt \
      build/tests/calibration_tests --gtest_filter='HomographyOrientation.*'

Output, per pair: the pair line copied, then one line per solution of
cv2.decomposeHomographyMat with K = I (OpenCV 4.6, python3-opencv):
"solution a b" with R (nine reals, row-major), t (three) and n (three), for
X2 = R X1 + t and H = R + t n^T at H's scale with middle singular value 1.
Run from anywhere; the tests read only the committed output.
"""
import os

import cv2
import numpy as np

HERE = os.path.dirname(os.path.abspath(__file__))


def main():
    lines = []
    with open(os.path.join(HERE, "homography_pairs.txt")) as f:
        for line in f:
            fields = line.split()
            if not fields or fields[0] != "pair":
                continue
            a, b = int(fields[1]), int(fields[2])
            h = np.array([float(v) for v in fields[3:12]]).reshape(3, 3)
            count, rotations, translations, normals = cv2.decomposeHomographyMat(h, np.eye(3))
            g = lambda values: " ".join("%.17g" % v for v in values)
            lines.append("pair %d %d %s" % (a, b, g(h.ravel())))
            for k in range(count):
                lines.append("solution %d %d %s %s %s" % (a, b, g(rotations[k].ravel()),
                                                          g(translations[k].ravel()), g(normals[k].ravel())))
    with open(os.path.join(HERE, "homography_references.txt"), "w") as f:
        f.write("# cv2.decomposeHomographyMat (OpenCV %s) of homography_pairs.txt,"
                " written by make_homography_references.py\n" % cv2.__version__)
        f.write("\n".join(lines) + "\n")


if __name__ == "__main__":
    main()
