#!/usr/bin/env python3
"""Draws the page's icons, web/icon-192.png and web/icon-512.png: three
matches inside a white ring on the page's dark grey; the maskable
web/icon-maskable-512.png, the same drawing shrunk into the circle that a
launcher's mask keeps (four fifths of the width), on grey to the edges; and
the installed programs' desktop icons, install/icons/<program>.png (256 x
256): the same for velmork, and a picture of what each other program shows.
Our own drawing. Usage: tools/data/make_icons.py"""
import os
import struct
import sys
import zlib

BACKGROUND = (32, 33, 36)
BLACK = (0, 0, 0)
RING = (240, 240, 240)
WOOD = (226, 188, 120)
HEAD = (200, 38, 21)
# The share of a maskable icon's width that every mask shape keeps, centred.
SAFE_ZONE = 0.8


def colour_at(u, v):
    """The colour at (u, v), both from 0 to 1 across the icon."""
    dx, dy = u - 0.5, v - 0.5
    distance = (dx * dx + dy * dy) ** 0.5
    if 0.40 <= distance <= 0.46:
        return RING
    for centre in (0.36, 0.5, 0.64):
        if abs(u - centre) <= 0.035:
            if 0.22 <= v <= 0.32:
                return HEAD
            if 0.30 < v <= 0.78 and abs(u - centre) <= 0.022:
                return WOOD
    return BACKGROUND


def ring_and_pointer(u, v):
    """ringdemo: a white ring around the centre through the mouse pointer."""
    dx, dy = u - 0.5, v - 0.5
    if 0.34 <= (dx * dx + dy * dy) ** 0.5 <= 0.38:
        return RING
    px, py = u - 0.74, v - 0.24  # the pointer's tip, on the ring
    if 0 <= px <= 0.16 and 0 <= py <= 0.22 and px <= py * 0.75:
        return RING
    return BLACK


def landscape(u, v):
    """pixo: a picture of a landscape in a white frame."""
    if not (0.08 <= u <= 0.92 and 0.16 <= v <= 0.84):
        return BACKGROUND
    if not (0.12 <= u <= 0.88 and 0.20 <= v <= 0.80):
        return RING
    if (u - 0.68) ** 2 + (v - 0.36) ** 2 <= 0.07 ** 2:
        return (250, 210, 60)
    hill = 0.60 - 0.10 * (1 - ((u - 0.35) / 0.35) ** 2)
    if v >= hill:
        return (60, 140, 60)
    shade = int(140 + 100 * (v - 0.20) / 0.6)
    return (90, shade, 230)


def gradients(u, v):
    """colortest: four gradients from black, one a band."""
    band = min(int(v * 4), 3)
    level = int(255 * u)
    return [(level, 0, 0), (0, level, 0), (0, 0, level), (level, level, level)][band]


def png(size, colour_at=colour_at, scale=1.0):
    """The icon of the drawing colour_at, scaled by scale around the middle."""
    def at(i):
        return 0.5 + ((i + 0.5) / size - 0.5) / scale
    rows = b''
    for y in range(size):
        row = bytearray([0])
        for x in range(size):
            row += bytes(colour_at(at(x), at(y)))
        rows += bytes(row)

    def chunk(kind, body):
        data = kind + body
        return struct.pack('>I', len(body)) + data + struct.pack('>I', zlib.crc32(data))
    header = struct.pack('>IIBBBBB', size, size, 8, 2, 0, 0, 0)
    return b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', header) + chunk(b'IDAT', zlib.compress(rows, 9)) + chunk(b'IEND', b'')


PROGRAM_ICONS = {'velmork': colour_at, 'ringdemo': ring_and_pointer, 'pixo': landscape, 'colortest': gradients}


def main():
    root = os.path.join(os.path.dirname(__file__), '..', '..')
    for size in (192, 512):
        with open(os.path.join(root, 'web', f'icon-{size}.png'), 'wb') as f:
            f.write(png(size))
    with open(os.path.join(root, 'web', 'icon-maskable-512.png'), 'wb') as f:
        f.write(png(512, scale=SAFE_ZONE))
    os.makedirs(os.path.join(root, 'install', 'icons'), exist_ok=True)
    for program, drawing in PROGRAM_ICONS.items():
        with open(os.path.join(root, 'install', 'icons', f'{program}.png'), 'wb') as f:
            f.write(png(256, drawing))


if __name__ == '__main__':
    main()
