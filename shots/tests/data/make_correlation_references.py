#!/usr/bin/python3
"""Writes correlation_references.txt: OpenCV's normalised correlation of
small random images, the independent reference of the marker transfer's
four correlation kernels (grey or colour template against grey or colour
destination).

The images come from a fixed seed and are written into the file with the
scores, so the test needs nothing else. A colour pixel's grey value is
0.299 r + 0.587 g + 0.114 b, unrounded; OpenCV correlates those grey values
(float32) with cv2.matchTemplate TM_CCOEFF_NORMED (OpenCV 4.6,
python3-opencv). Lines:

  image NAME W H C v...          (row-major, C = 1 grey or 3 colour r g b)
  score T D OX OY W H X Y C      (template T's W x H block at OX, OY against
                                  destination D's window at X, Y; only
                                  windows with X + W < width and Y + H <
                                  height, the ones the transfer scores)

Run from anywhere; the tests read only the committed output.
"""
import os

import cv2
import numpy as np

HERE = os.path.dirname(os.path.abspath(__file__))


def grey(image):
    if image.ndim == 2:
        return image.astype(np.float32)
    r, g, b = (image[:, :, k].astype(np.float64) for k in range(3))
    return (0.299 * r + 0.587 * g + 0.114 * b).astype(np.float32)


def main():
    rng = np.random.default_rng(20261217)
    images = {
        "greyT": rng.integers(0, 256, (17, 17), dtype=np.uint8),
        "colourT": rng.integers(0, 256, (17, 17, 3), dtype=np.uint8),
        "greyD": rng.integers(0, 256, (24, 32), dtype=np.uint8),
        "colourD": rng.integers(0, 256, (24, 32, 3), dtype=np.uint8),
    }
    # One window of each destination is a template block, so a perfect match is present.
    images["greyD"][10:19, 20:29] = images["greyT"][4:13, 4:13]
    images["colourD"][3:20, 5:22] = images["colourT"]

    lines = []
    for name, image in images.items():
        h, w = image.shape[:2]
        c = 1 if image.ndim == 2 else 3
        lines.append("image %s %d %d %d %s" % (name, w, h, c, " ".join(str(v) for v in image.ravel())))
    for t in ("greyT", "colourT"):
        for d in ("greyD", "colourD"):
            dest = grey(images[d])
            dh, dw = dest.shape
            for size, offset in ((9, 4), (17, 0)):
                block = grey(images[t])[offset:offset + size, offset:offset + size]
                result = cv2.matchTemplate(dest, block, cv2.TM_CCOEFF_NORMED)
                for y in range(result.shape[0]):
                    for x in range(result.shape[1]):
                        if x + size < dw and y + size < dh:
                            lines.append("score %s %s %d %d %d %d %d %d %.9g" %
                                         (t, d, offset, offset, size, size, x, y, result[y, x]))
    with open(os.path.join(HERE, "correlation_references.txt"), "w") as f:
        f.write("# cv2.matchTemplate TM_CCOEFF_NORMED (OpenCV %s), written by"
                " make_correlation_references.py\n" % cv2.__version__)
        f.write("\n".join(lines) + "\n")


if __name__ == "__main__":
    main()
