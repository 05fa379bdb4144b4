#!/usr/bin/python3
# Reference values for TrackerMatchTest from OpenCV 4.6 (Debian's python3-opencv):
# matchTemplate TM_SQDIFF of a pattern window over a search window, and
# TM_CCOEFF_NORMED of two equal windows, on the test's integer texture.
# Run: /usr/bin/python3 make_match_reference.py > match-reference.txt
import cv2
import numpy as np

def texture(x, y, shift):
    return (x * 37 + y * 91 + (x * y + shift) * 13 + ((x + 3 * y) ** 2) % 29) % 256

size = 48
a = np.array([[texture(x, y, 0) for x in range(size)] for y in range(size)], dtype=np.uint8)
b = np.array([[texture(x, y, 5) for x in range(size)] for y in range(size)], dtype=np.uint8)
# Pattern window: columns 20..29, rows 22..29 of a; search window: columns 10..31, rows 12..33 of b.
pattern = a[22:30, 20:30]
search = b[12:34, 10:32]
sq = cv2.matchTemplate(search, pattern, cv2.TM_SQDIFF)
print(sq.shape[1], sq.shape[0])
for row in sq:
    print(" ".join("%.9g" % v for v in row))
# Correlation of a 11 x 9 window around (24, 25) of a against the one around (26, 21) of b.
wa = a[25 - 4:25 + 5, 24 - 5:24 + 6]
wb = b[21 - 4:21 + 5, 26 - 5:26 + 6]
print("%.9g" % cv2.matchTemplate(wb, wa, cv2.TM_CCOEFF_NORMED)[0, 0])
