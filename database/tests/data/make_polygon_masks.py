#!/usr/bin/python3
"""Writes polygon_masks.txt: random simple polygons and, for each, the pixels
of its image that lie more than one pixel from every edge, classified by
Shapely (Debian's python3-shapely) as inside or outside.

Run from this folder:  /usr/bin/python3 make_polygon_masks.py > polygon_masks.txt
"""
import math
import random

from shapely.geometry import Point, Polygon, box

WIDTH, HEIGHT = 64, 48


def star_polygon(rng, cx, cy, count, rmin, rmax):
    # Sorted distinct angles around a centre give a simple (star-shaped) outline.
    angles = sorted(rng.uniform(0.0, 2.0 * math.pi) for _ in range(count))
    return [(cx + r * math.cos(a), cy + r * math.sin(a))
            for a, r in ((a, rng.uniform(rmin, rmax)) for a in angles)]


def main():
    rng = random.Random(20261217)
    polygons = []
    while len(polygons) < 16:
        k = len(polygons)
        # Most lie inside the image; some cross its edges or start left of or above it.
        if k % 4 == 3:
            cx, cy = rng.uniform(-10, WIDTH + 10), rng.uniform(-10, HEIGHT + 10)
        else:
            cx, cy = rng.uniform(20, WIDTH - 20), rng.uniform(16, HEIGHT - 16)
        nodes = star_polygon(rng, cx, cy, rng.randint(3, 24), 3.0, 26.0)
        if Polygon(nodes).is_valid:
            polygons.append(nodes)

    print("# Made by make_polygon_masks.py with Shapely: '#' inside, '.' outside,")
    print("# '?' within one pixel of an edge (not compared).")
    for nodes in polygons:
        shape = Polygon(nodes)
        edges = shape.exterior
        print("polygon %d %d %d" % (WIDTH, HEIGHT, len(nodes)))
        for x, y in nodes:
            print("%.17g %.17g" % (x, y))
        for r in range(HEIGHT):
            line = []
            for c in range(WIDTH):
                if box(c, r, c + 1, r + 1).distance(edges) <= 1.0:
                    line.append("?")
                elif shape.contains(Point(c + 0.5, r + 0.5)):
                    line.append("#")
                else:
                    line.append(".")
            print("".join(line))


if __name__ == "__main__":
    main()
