#!/usr/bin/env python3
"""Draws the game's pictures and the viewer's samples procedurally:
data/pozadi.pcx  640 x 480 table top: wooden planks, a green felt runner
                 where the matches stand, a paper note for the texts;
data/sirka.pcx   one match, 14 x 100, on the felt of rows 300 to 399;
data/krajina.pcx 320 x 200 landscape and data/mozaika.pcx 800 x 600 pattern
                 (samples for pixo).
Our own drawings, no sources needed. Usage: tools/data/make_pictures.py [folder]"""
import math
import os
import random
import sys

sys.path.insert(0, os.path.dirname(__file__))
import pcxfile  # noqa: E402


def lerp(a, b, t):
    return tuple(int(round(a[i] + (b[i] - a[i]) * t)) for i in range(3))


def ramp(start, end, count):
    return [lerp(start, end, i / (count - 1)) for i in range(count)]


# Palette of the table as drawn: 0..159 wood, 160..199 felt, 200..239 paper,
# 240.. misc; the file keeps the colours used, renumbered from 0.
WOOD = ramp((92, 52, 24), (214, 160, 98), 160)
FELT = ramp((18, 66, 40), (52, 128, 80), 40)
PAPER = ramp((206, 196, 170), (250, 244, 226), 40)
MISC = [(0, 0, 0), (120, 0, 0), (60, 34, 16), (180, 40, 30), (230, 200, 140), (150, 110, 60)] + [(0, 0, 0)] * 10
TABLE_PALETTE = WOOD + FELT + PAPER + MISC
FELT_TOP, FELT_BOTTOM = 286, 414
NOTE = (316, 4, 634, 128)  # x1, y1, x2, y2 of the paper note


def felt_index(y):
    """The felt depends on the row only, so a match picture fits anywhere."""
    if y in (FELT_TOP, FELT_BOTTOM):
        return 160
    weave = 0.5 + 0.5 * math.sin(y * 2.1)
    light = 0.55 + 0.25 * math.sin((y - FELT_TOP) / (FELT_BOTTOM - FELT_TOP) * math.pi)
    return 160 + int(max(0, min(39, (light + 0.08 * weave) * 39)))


def wood_index(x, y, rng_row):
    plank = y // 56
    seam = y % 56 in (0, 1)
    phase = plank * 1.7
    grain = math.sin((y + 5 * math.sin(x / 61 + phase) + 2 * math.sin(x / 17 + phase * 3)) / 2.3)
    tone = 0.55 + 0.12 * math.sin(plank * 2.3) + 0.10 * grain + 0.05 * math.sin(x / 140 + phase)
    tone += rng_row[x] * 0.04
    if seam:
        tone -= 0.35
    return int(max(0, min(159, tone * 159)))


def draw_table(path):
    rng = random.Random(1993)
    w, h = 640, 480
    px = []
    for y in range(h):
        noise = [rng.random() - 0.5 for _ in range(w)]
        for x in range(w):
            if FELT_TOP <= y <= FELT_BOTTOM:
                px.append(felt_index(y))
                continue
            x1, y1, x2, y2 = NOTE
            if x1 <= x <= x2 and y1 <= y <= y2:
                px.append(200 + int(30 + 8 * math.sin(y / 9.0) * 0.3 + noise[x] * 3))
            elif x1 + 3 <= x <= x2 + 3 and y1 + 3 <= y <= y2 + 3:
                px.append(max(0, wood_index(x, y, noise) - 60))  # the note's shadow
            else:
                px.append(wood_index(x, y, noise))
    pcxfile.picture(path, w, h, *pcxfile.low_indices(px, TABLE_PALETTE))


def draw_match(path):
    w, h, top = 14, 100, 300
    stick = ramp((196, 150, 84), (246, 214, 150), 6)
    head = [(120, 20, 14), (170, 36, 24), (206, 64, 40), (230, 110, 80)]
    palette = FELT + stick + head + [(0, 0, 0)] * (256 - len(FELT) - 10)
    px = []
    for y in range(h):
        felt = felt_index(top + y) - 160
        for x in range(w):
            c = felt
            if 4 <= x <= 9 and y >= 9:
                c = 40 + (5 - abs(x - 6)) if x <= 8 else 40
            dx, dy = x - 6.5, (y - 8) / 1.25
            if dx * dx + dy * dy <= 12.5:
                shade = 3 - min(3, int(math.hypot(x - 5.5, y - 5) / 1.6))
                c = 46 + shade
            if x in (10, 11) and y >= 12 and y < h - 1:
                c = max(0, felt - 14)  # shadow on the felt
            px.append(c)
    pcxfile.picture(path, w, h, px, palette)


def draw_landscape(path):
    w, h = 320, 200
    sky = ramp((40, 80, 170), (250, 190, 120), 80)
    hills = ramp((20, 60, 20), (110, 160, 60), 80)
    water = ramp((10, 40, 90), (80, 140, 190), 64)
    palette = sky + hills + water + [(255, 240, 160)] * 32
    px = []
    for y in range(h):
        for x in range(w):
            hill = 110 + 18 * math.sin(x / 37) + 9 * math.sin(x / 11 + 1)
            if (x - 240) ** 2 + (y - 60) ** 2 < 300:
                c = 224
            elif y < hill:
                c = min(79, y * 80 // 130)
            elif y < 150:
                c = 80 + min(79, int((y - hill) * 2 + 20 * math.sin(x / 5 + y / 3) ** 2))
            else:
                c = 160 + min(63, (y - 150) + int(8 * math.sin(x / 4 + y)))
            px.append(c)
    pcxfile.picture(path, w, h, px, palette)


def draw_mosaic(path):
    w, h = 800, 600
    palette = [(int(127 + 127 * math.sin(i / 40.7)), int(127 + 127 * math.sin(i / 40.7 + 2.1)),
                int(127 + 127 * math.sin(i / 40.7 + 4.2))) for i in range(256)]
    px = []
    for y in range(h):
        for x in range(w):
            v = math.sin(x / 53) + math.sin(y / 37) + math.sin((x + y) / 71) + math.sin(math.hypot(x - 400, y - 300) / 29)
            c = int((v + 4) * 32) % 256
            if x % 100 == 0 or y % 100 == 0:
                c = 0
            px.append(c)
    pcxfile.picture(path, w, h, px, palette)


def main():
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "..", "data")
    for name, draw in (("pozadi.pcx", draw_table), ("sirka.pcx", draw_match),
                       ("krajina.pcx", draw_landscape), ("mozaika.pcx", draw_mosaic)):
        draw(os.path.join(out, name))
        print(name)


if __name__ == "__main__":
    main()
