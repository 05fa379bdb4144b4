#!/usr/bin/env python3
"""Draws the picture strips of the workflow steps' toolbars and the standard
toolbar into platform/win/resources/tessaform.res.

Each strip holds 24 x 24 images side by side in three looks: normal (the
picture on a grey ground), disabled (its outline in greys) and highlighted
(the picture on a yellow square); each look has a mask, white where the
look shows. The standard strips keep the images they already hold at the
indices not drawn here (the full-screen toggle at 7).

Run again after changing a picture; the step strips are rewritten between
their marker lines and the standard strips in place.
"""

import math
import os
import re
import sys

S = 24
RES = os.path.join(os.path.dirname(__file__), '..', 'platform', 'win', 'resources', 'tessaform.res')

COLOURS = {
    'k': (0x20, 0x20, 0x20), 'w': (0xFF, 0xFF, 0xFF), 'r': (0xE0, 0x10, 0x10), 'R': (0x80, 0x00, 0x00),
    'b': (0x10, 0x30, 0xC0), 'n': (0x60, 0xA0, 0xFF), 'g': (0x00, 0xA0, 0x20), 'y': (0xF0, 0xC8, 0x30),
    't': (0x90, 0x60, 0x20), 'c': (0x00, 0xB0, 0xB0), 'm': (0xC0, 0x20, 0xC0), 'o': (0xF0, 0x80, 0x00),
    's': (0xA0, 0xA0, 0xA0), 'e': (0x60, 0x60, 0x60), 'p': (0xF8, 0xF8, 0xE8),
}
GROUND = (0xC0, 0xC0, 0xC0)
YELLOW = (0xFF, 0xF0, 0x80)
EDGE = (0x80, 0x80, 0x80)
INNER = (0xE0, 0xE0, 0xE0)
BLACK = (0, 0, 0)
WHITE = (0xFF, 0xFF, 0xFF)


class Pic:
    def __init__(self):
        self.px = [[None] * S for _ in range(S)]

    def set(self, x, y, c):
        if 0 <= x < S and 0 <= y < S:
            self.px[y][x] = c

    def rect(self, x0, y0, x1, y1, c):
        for y in range(y0, y1 + 1):
            for x in range(x0, x1 + 1):
                self.set(x, y, c)

    def frame(self, x0, y0, x1, y1, c):
        for x in range(x0, x1 + 1):
            self.set(x, y0, c)
            self.set(x, y1, c)
        for y in range(y0, y1 + 1):
            self.set(x0, y, c)
            self.set(x1, y, c)

    def line(self, x0, y0, x1, y1, c, w=1):
        n = max(abs(x1 - x0), abs(y1 - y0), 1)
        for i in range(n + 1):
            x = round(x0 + (x1 - x0) * i / n)
            y = round(y0 + (y1 - y0) * i / n)
            for dx in range(w):
                for dy in range(w):
                    self.set(x + dx, y + dy, c)

    def poly(self, pts, c):
        for y in range(S):
            for x in range(S):
                if inside(pts, x + 0.5, y + 0.5):
                    self.set(x, y, c)

    def outline(self, pts, c):
        for i in range(len(pts)):
            a, b = pts[i], pts[(i + 1) % len(pts)]
            self.line(a[0], a[1], b[0], b[1], c)

    def disc(self, cx, cy, r, c):
        for y in range(S):
            for x in range(S):
                if (x + 0.5 - cx) ** 2 + (y + 0.5 - cy) ** 2 <= r * r:
                    self.set(x, y, c)

    def ring(self, cx, cy, r, c, a0=0, a1=360):
        steps = int(8 * r) + 8
        for i in range(steps + 1):
            a = math.radians(a0 + (a1 - a0) * i / steps)
            self.set(round(cx + r * math.cos(a) - 0.5), round(cy - r * math.sin(a) - 0.5), c)

    def arrow(self, x0, y0, x1, y1, c, head=4):
        self.line(x0, y0, x1, y1, c, 2)
        a = math.atan2(y1 - y0, x1 - x0)
        for s in (-1, 1):
            hx = x1 - head * math.cos(a + s * 0.6)
            hy = y1 - head * math.sin(a + s * 0.6)
            self.line(x1, y1, round(hx), round(hy), c, 2)

    def text(self, x, y, rows, c):
        for j, row in enumerate(rows):
            for i, ch in enumerate(row):
                if ch == '#':
                    self.set(x + i, y + j, c)


def inside(pts, x, y):
    result = False
    j = len(pts) - 1
    for i in range(len(pts)):
        xi, yi = pts[i]
        xj, yj = pts[j]
        if (yi > y) != (yj > y) and x < (xj - xi) * (y - yi) / (yj - yi) + xi:
            result = not result
        j = i
    return result


# Shared shapes.
def cube(p, x, y, s, face='s', side='e', top='w', edge='k'):
    d = s // 3
    p.poly([(x, y + d), (x + s, y + d), (x + s, y + d + s), (x, y + d + s)], face)
    p.poly([(x, y + d), (x + d, y), (x + s + d, y), (x + s, y + d)], top)
    p.poly([(x + s, y + d), (x + s + d, y), (x + s + d, y + s), (x + s, y + d + s)], side)
    p.outline([(x, y + d), (x + d, y), (x + s + d, y), (x + s + d, y + s), (x + s, y + d + s), (x, y + d + s)], edge)
    p.line(x, y + d, x + s, y + d, edge)
    p.line(x + s, y + d, x + s + d, y, edge)
    p.line(x + s, y + d, x + s, y + d + s, edge)


def cursor(p, x, y, c='k', fill='w'):
    pts = [(x, y), (x, y + 13), (x + 3, y + 10), (x + 6, y + 15), (x + 8, y + 14), (x + 5, y + 9), (x + 9, y + 9)]
    p.poly(pts, fill)
    p.outline(pts, c)


def star(p, cx, cy, r, c):
    pts = []
    for i in range(10):
        a = math.radians(90 + 36 * i)
        rr = r if i % 2 == 0 else r * 0.45
        pts.append((cx + rr * math.cos(a), cy - rr * math.sin(a)))
    p.poly(pts, c)


def page(p):
    pts = [(4, 2), (15, 2), (20, 7), (20, 21), (4, 21)]
    p.poly(pts, 'w')
    p.outline(pts, 'k')
    p.line(15, 2, 15, 7, 'k')
    p.line(15, 7, 20, 7, 'k')


def folder(p):
    p.poly([(2, 6), (8, 6), (10, 8), (18, 8), (18, 19), (2, 19)], 'y')
    p.outline([(2, 6), (8, 6), (10, 8), (18, 8), (18, 19), (2, 19)], 't')
    p.poly([(5, 11), (22, 11), (18, 19), (2, 19)], 'o')
    p.outline([(5, 11), (22, 11), (18, 19), (2, 19)], 't')


def floppy(p):
    p.rect(3, 3, 20, 20, 'b')
    p.frame(3, 3, 20, 20, 'k')
    p.rect(7, 4, 16, 9, 's')
    p.rect(13, 5, 15, 8, 'k')
    p.rect(6, 13, 17, 20, 'w')
    p.line(8, 15, 15, 15, 's')
    p.line(8, 17, 15, 17, 's')


def turn(p, left):
    # An arc with its head: turning left (undo) or right (redo).
    cx, cy, r = 12, 13, 7
    for rr in (r, r - 1, r - 2):
        p.ring(cx, cy, rr, 'b', 0, 180)
    if left:
        p.poly([(1, 13), (9, 13), (5, 19)], 'b')
    else:
        p.poly([(15, 13), (23, 13), (19, 19)], 'b')


# The pictures, by strip and index.
def photographing():
    pics = {}
    p = Pic(); page(p); pics[0] = p
    p = Pic(); folder(p); pics[1] = p
    p = Pic()
    p.disc(12, 12, 10, 'n')
    p.text(8, 5, ['.####.', '##..##', '....##', '...##.', '..##..', '..##..', '......', '..##..', '..##..'], 'w')
    p.ring(12, 12, 10, 'b')
    pics[2] = p
    p = Pic()
    p.rect(1, 3, 17, 17, 'w')
    p.frame(1, 3, 17, 17, 'k')
    p.rect(3, 5, 15, 12, 'n')
    p.poly([(3, 12), (7, 8), (11, 12)], 'g')
    p.disc(13, 7, 1.6, 'y')
    p.arrow(13, 21, 22, 12, 'r')
    pics[3] = p
    return pics, 4


def calibrating():
    pics = {}
    p = Pic(); star(p, 12, 12, 10, 'r'); p.rect(11, 11, 12, 12, 'k'); pics[0] = p
    p = Pic(); cursor(p, 7, 4); pics[1] = p
    p = Pic()
    star(p, 12, 12, 5, 'r')
    for (x0, y0, x1, y1) in ((12, 6, 12, 1), (12, 18, 12, 23), (6, 12, 1, 12), (18, 12, 23, 12)):
        p.arrow(x0, y0, x1, y1, 'k', 3)
    pics[2] = p
    p = Pic(); cube(p, 2, 8, 11); p.arrow(12, 18, 22, 3, 'r'); pics[3] = p
    p = Pic()
    for (x, y) in ((5, 5), (17, 4), (10, 11), (4, 18), (18, 17)):
        star(p, x, y, 4, 'r')
    pics[4] = p
    p = Pic()
    p.line(4, 2, 4, 20, 'k', 2)
    p.line(4, 20, 22, 20, 'k', 2)
    p.rect(6, 12, 12, 18, 'r')
    p.frame(6, 12, 12, 18, 'R')
    pics[5] = p
    p = Pic()
    p.rect(2, 9, 21, 15, 'y')
    p.frame(2, 9, 21, 15, 't')
    for x in range(4, 21, 3):
        p.line(x, 9, x, 11, 't')
    p.arrow(8, 5, 2, 5, 'k', 3)
    p.arrow(15, 5, 21, 5, 'k', 3)
    p.arrow(8, 19, 2, 19, 'k', 3)
    p.arrow(15, 19, 21, 19, 'k', 3)
    pics[6] = p
    p = Pic()
    p.arrow(5, 19, 21, 19, 'r')
    p.arrow(5, 19, 5, 2, 'g')
    p.arrow(5, 19, 15, 9, 'b')
    pics[7] = p
    return pics, 8


def modelling():
    pics = {}
    # The pictures of other bars' tools, kept at their places in the strip.
    p = Pic(); p.frame(3, 3, 20, 20, 'k'); p.rect(7, 7, 16, 16, 'n'); pics[0] = p
    p = Pic(); p.disc(12, 12, 5, 'r'); p.ring(12, 12, 9, 'k'); pics[1] = p
    p = Pic(); p.line(3, 20, 20, 3, 'b', 2); p.disc(4, 19, 2.5, 'k'); p.disc(19, 4, 2.5, 'k'); pics[2] = p
    p = Pic(); p.poly([(3, 20), (12, 3), (21, 20)], 'n'); p.line(3, 20, 21, 20, 'r', 2); pics[3] = p
    p = Pic(); p.line(12, 2, 12, 21, 'k'); p.poly([(3, 6), (10, 12), (3, 18)], 'n'); p.poly([(21, 6), (14, 12), (21, 18)], 's'); pics[4] = p
    p = Pic(); cursor(p, 7, 4); pics[5] = p
    p = Pic(); cube(p, 3, 7, 11); p.arrow(9, 12, 22, 12, 'r', 3); p.arrow(9, 12, 9, 1, 'r', 3); pics[6] = p
    p = Pic(); cube(p, 5, 8, 10); [p.ring(12, 12, rr, 'r', 200, 340) for rr in (10, 11)]; p.poly([(19, 18), (23, 15), (23, 21)], 'r'); pics[7] = p
    p = Pic(); p.frame(1, 1, 22, 22, 'r'); p.frame(2, 2, 21, 21, 'r'); cube(p, 5, 6, 10); pics[8] = p
    p = Pic()
    for rr in range(5, 9):
        p.ring(12, 10, rr, 'r', 180, 360)
    p.rect(4, 2, 7, 10, 'r'); p.rect(17, 2, 20, 10, 'r')
    p.rect(4, 2, 7, 4, 's'); p.rect(17, 2, 20, 4, 's')
    pics[9] = p
    p = Pic(); cube(p, 3, 10, 10); p.arrow(9, 14, 9, 1, 'r', 4); pics[10] = p
    p = Pic()
    p.poly([(2, 6), (18, 2), (22, 18), (5, 21)], 's'); p.outline([(2, 6), (18, 2), (22, 18), (5, 21)], 'k')
    p.outline([(7, 8), (15, 6), (17, 15), (9, 17)], 'r'); p.outline([(8, 9), (14, 7), (16, 14), (10, 16)], 'r')
    pics[11] = p
    p = Pic(); p.line(2, 12, 21, 12, 'b', 2); p.line(12, 2, 12, 21, 'b', 2); p.disc(12, 12, 3, 'r'); pics[12] = p
    p = Pic(); p.poly([(2, 12), (12, 2), (22, 12), (12, 22)], 'c'); pics[13] = p
    p = Pic(); p.line(2, 4, 21, 4, 'k', 2); p.line(2, 12, 21, 12, 'g', 2); p.line(2, 19, 21, 19, 'k', 2); pics[14] = p
    p = Pic()
    p.poly([(12, 1), (22, 11), (12, 21), (2, 11)], 'n'); p.outline([(12, 1), (22, 11), (12, 21), (2, 11)], 'b')
    cursor(p, 13, 8)
    pics[15] = p
    p = Pic(); p.disc(12, 12, 9, 'g'); p.disc(12, 12, 4, 'w'); pics[16] = p
    p = Pic(); p.disc(10, 7, 5, 'r'); p.line(10, 11, 14, 22, 'R', 2); pics[17] = p
    p = Pic(); p.rect(2, 2, 10, 10, 'm'); p.rect(13, 13, 21, 21, 'm'); pics[18] = p
    p = Pic(); p.ring(12, 12, 9, 'm'); p.ring(12, 12, 5, 'm'); pics[19] = p
    p = Pic(); p.poly([(2, 21), (12, 2), (21, 21)], 'o'); pics[20] = p
    p = Pic(); p.rect(3, 8, 20, 15, 'g'); pics[21] = p
    p = Pic(); p.disc(12, 12, 9, 'o'); pics[22] = p
    p = Pic()
    p.arrow(11, 12, 2, 12, 'r', 4); p.arrow(12, 12, 21, 12, 'r', 4)
    p.line(1, 6, 1, 18, 'k', 2); p.line(21, 6, 21, 18, 'k', 2)
    pics[23] = p
    p = Pic()
    p.arrow(3, 20, 21, 20, 'k', 4); p.arrow(3, 20, 16, 4, 'k', 4)
    for rr in (9, 10):
        p.ring(4, 20, rr, 'r', 0, 50)
    pics[24] = p
    p = Pic()
    cube(p, 1, 1, 7, face='n', side='b', top='w')
    p.rect(14, 2, 21, 10, 'g'); p.frame(14, 2, 21, 10, 'k')
    p.disc(12, 17, 5.5, 'r')
    pics[25] = p
    p = Pic()
    p.rect(1, 2, 8, 9, 's'); p.frame(1, 2, 8, 9, 'k')
    p.rect(15, 14, 22, 21, 's'); p.frame(15, 14, 22, 21, 'k')
    p.rect(15, 2, 22, 9, 's'); p.frame(15, 2, 22, 9, 'k')
    p.line(8, 6, 15, 6, 'r', 2); p.line(8, 9, 16, 15, 'r', 2)
    pics[26] = p
    return pics, 27


def texturing():
    pics = {}
    p = Pic(); cube(p, 2, 8, 10, face='r', side='R', top='w'); cursor(p, 14, 7); pics[0] = p
    p = Pic(); cube(p, 2, 8, 10); p.rect(3, 12, 11, 17, 'r'); cursor(p, 14, 7); pics[1] = p
    p = Pic()
    cube(p, 4, 5, 12)
    for y in range(9, 21):
        for x in range(4, 16):
            if ((x - 4) // 3 + (y - 9) // 3) % 2 == 0:
                p.set(x, y, 'k')
    pics[2] = p
    p = Pic(); cube(p, 4, 5, 12, face='g', side='b', top='y'); pics[3] = p
    p = Pic()
    p.rect(2, 4, 21, 19, 'w'); p.frame(2, 4, 21, 19, 'k')
    p.rect(4, 6, 19, 17, 'n'); p.poly([(4, 17), (10, 10), (16, 17)], 'g'); p.disc(16, 9, 2, 'y')
    pics[5] = p
    p = Pic()
    p.rect(2, 4, 21, 19, 'w')
    for y in range(4, 20):
        for x in range(2, 22):
            if ((x - 2) // 4 + (y - 4) // 4) % 2 == 0:
                p.set(x, y, 'k')
    p.frame(2, 4, 21, 19, 'k')
    pics[6] = p
    p = Pic()
    cube(p, 2, 6, 14)
    p.text(3, 13, ['#..#.#..#', '#..#.#..#', '#..#.#..#', '#..#..##.', '.##...##.'], 'r')
    pics[7] = p
    return pics, 8


def exporting():
    pics = {}
    p = Pic(); floppy(p); pics[0] = p
    p = Pic(); cube(p, 2, 9, 10, face='t', side='R', top='y'); p.arrow(10, 12, 22, 2, 'r'); pics[1] = p
    p = Pic()
    p.rect(1, 5, 22, 18, 'k')
    for x in range(2, 22, 4):
        p.rect(x, 6, x + 1, 7, 'w')
        p.rect(x, 16, x + 1, 17, 'w')
    p.rect(4, 9, 10, 14, 'n'); p.rect(13, 9, 19, 14, 'n')
    pics[2] = p
    p = Pic()
    p.rect(2, 7, 21, 19, 'e'); p.frame(2, 7, 21, 19, 'k')
    p.rect(7, 4, 12, 7, 'e')
    p.disc(12, 13, 5, 'k'); p.disc(12, 13, 3, 'n')
    p.rect(17, 9, 19, 10, 'y')
    pics[3] = p
    return pics, 4


def standard():
    pics = {}
    p = Pic(); page(p); pics[0] = p
    p = Pic(); folder(p); pics[1] = p
    p = Pic(); floppy(p); pics[2] = p
    p = Pic(); turn(p, True); pics[5] = p
    p = Pic(); turn(p, False); pics[6] = p
    return pics, 8


def rgb(c):
    return COLOURS[c]


def looks(pic):
    """The 24 x 24 pixels of the three looks and their masks (RGB tuples)."""
    normal, disabled, hot = [], [], []
    nmask, dmask, hmask = [], [], []
    for y in range(S):
        rn, rd, rh, mn, md, mh = [], [], [], [], [], []
        for x in range(S):
            c = pic.px[y][x]
            if c is None:
                rn.append(GROUND); mn.append(BLACK)
                rd.append(GROUND); md.append(BLACK)
            else:
                rn.append(rgb(c)); mn.append(WHITE)
                # The outline of the picture and of its coloured parts.
                edge = any(not (0 <= x + dx < S and 0 <= y + dy < S) or pic.px[y + dy][x + dx] != c
                           for dx, dy in ((1, 0), (-1, 0), (0, 1), (0, -1)))
                rd.append(EDGE if edge else INNER); md.append(WHITE)
            square = 1 <= x <= S - 2 and 1 <= y <= S - 2
            rh.append(rgb(c) if c is not None else (YELLOW if square else GROUND))
            mh.append(WHITE if (c is not None or square) else BLACK)
        normal.append(rn); disabled.append(rd); hot.append(rh)
        nmask.append(mn); dmask.append(md); hmask.append(mh)
    return normal, disabled, hot, nmask, dmask, hmask


def strip_looks(pics, count, keep=None):
    """Six strips (normal, disabled, hot and the masks), rows of RGB tuples;
    keep gives the old strips whose images stand where pics has none."""
    strips = [[[] for _ in range(S)] for _ in range(6)]
    for i in range(count):
        if i in pics:
            parts = looks(pics[i])
        elif keep is not None:
            parts = [[row[i * S:(i + 1) * S] for row in keep[k]] for k in range(6)]
        else:
            parts = looks(Pic())
        for k in range(6):
            for y in range(S):
                strips[k][y].extend(parts[k][y])
    return strips


KEYS = '.abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789'


def palette_of(strip_sets):
    colours = []
    for strips in strip_sets:
        for strip in strips:
            for row in strip:
                for c in row:
                    if c not in colours:
                        colours.append(c)
    if len(colours) > len(KEYS):
        sys.exit('too many colours')
    return {c: KEYS[i] for i, c in enumerate(colours)}


def palette_line(keys):
    return 'palette ' + ' '.join('%s=%02X%02X%02X' % (k, *c) for c, k in keys.items())


def record(res_id, strip, keys):
    lines = ['bitmap %d %d %d' % (res_id, len(strip[0]), S)]
    lines += ['  ' + ''.join(keys[c] for c in row) for row in strip]
    return lines


def parse_bitmaps(text):
    """The bitmaps of the resource text as rows of RGB tuples, by id."""
    palette, bitmaps = {}, {}
    lines = text.split('\n')
    i = 0
    while i < len(lines):
        words = lines[i].split()
        if words and words[0] == 'palette':
            palette = {}
            for entry in words[1:]:
                k, v = entry.split('=', 1)
                palette[k] = None if v == 'none' else (int(v[0:2], 16), int(v[2:4], 16), int(v[4:6], 16))
        elif words and words[0] == 'bitmap':
            rid, w, h = int(words[1]), int(words[2]), int(words[3])
            rows = [[palette[ch] for ch in lines[i + 1 + j].strip()] for j in range(h)]
            bitmaps[rid] = (rows, i, i + h)
            i += h
        i += 1
    return bitmaps


STEP_STRIPS = [
    ('photographing', photographing, (10107, 114, 115, 144, 147, 145)),
    ('calibrating', calibrating, (10108, 121, 109, 153, 135, 134)),
    ('modelling and measuring', modelling, (104, 106, 107, 140, 142, 141)),
    ('texturing', texturing, (10110, 118, 119, 155, 152, 143)),
    ('exporting', exporting, (10109, 111, 112, 137, 138, 156)),
]
STANDARD_IDS = (10043, 10038, 10040, 10036, 10041, 10042)
BEGIN = '# --- The workflow steps\' toolbar strips, drawn by scripts/draw_toolbar_strips.py ---'
END = '# --- End of the workflow steps\' toolbar strips ---'


def main():
    text = open(RES).read()
    lines = text.split('\n')

    # The standard strips in place, their other images kept.
    old = parse_bitmaps(text)
    keep = [old[rid][0] for rid in STANDARD_IDS]
    pics, count = standard()
    strips = strip_looks(pics, count, keep)
    keys = palette_of([strips])
    first = min(old[rid][1] for rid in STANDARD_IDS)
    last = max(old[rid][2] for rid in STANDARD_IDS)
    # The palette line just before the strips becomes theirs; the one it
    # replaced is in force again after them, for the records that follow.
    tail = lines[last + 1:]
    if tail and tail[0].startswith('palette '):
        after = tail.pop(0)
    else:
        after = lines[first - 1]
    if not lines[first - 1].startswith('palette ') or not after.startswith('palette '):
        sys.exit('the standard strips have no palette line of their own')
    block = [palette_line(keys)]
    for rid, strip in zip(STANDARD_IDS, strips):
        block += record(rid, strip, keys)
    block.append(after)
    first -= 1
    lines = lines[:first] + block + tail

    # The step strips between their markers, at the end.
    if BEGIN in lines:
        b, e = lines.index(BEGIN), lines.index(END)
        lines = lines[:b] + lines[e + 1:]
    while lines and lines[-1] == '':
        lines.pop()
    drawn = [(name, ids, strip_looks(*make())) for name, make, ids in STEP_STRIPS]
    keys = palette_of([s for _, _, s in drawn])
    block = ['', BEGIN, '# Normal, disabled and highlighted looks, then their masks.', palette_line(keys)]
    for name, ids, strips in drawn:
        block.append('# The %s strips.' % name)
        for rid, strip in zip(ids, strips):
            block += record(rid, strip, keys)
    block.append(END)
    lines += block
    open(RES, 'w').write('\n'.join(lines) + '\n')


if __name__ == '__main__':
    main()
