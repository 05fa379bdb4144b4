#!/usr/bin/python3
# Reference LoG for TrackerPrefilterTest: scipy.ndimage.gaussian_laplace with
# sigma 2 over the test texture; prints the geometry and the region's interior.
# Run with Debian's python3-scipy: /usr/bin/python3 make_log_reference.py > log-reference.txt
import math
import numpy as np
from scipy import ndimage

width, height, left, top, w, h, inset = 64, 64, 12, 12, 40, 40, 4
img = np.zeros((height, width))
for y in range(height):
    for x in range(width):
        v = 128 + 60 * math.sin(x / 3.0) * math.cos(y / 4.0) + 40 * math.sin((x + y) / 5.0)
        img[y, x] = math.floor(v + 0.5) if v >= 0 else -math.floor(-v + 0.5)
log = ndimage.gaussian_laplace(img, sigma=2.0)
print(width, height, left, top, w, h, inset)
for r in range(top + inset, top + h - inset):
    print(" ".join("%.6g" % log[r, c] for c in range(left + inset, left + w - inset)))
