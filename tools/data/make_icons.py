#!/usr/bin/env python3
"""Draws the page's icons, web/icon-192.png and web/icon-512.png: three
matches inside a white ring on the page's dark grey; and the maskable
web/icon-maskable-512.png, the same drawing shrunk into the circle that a
launcher's mask keeps (four fifths of the width), on grey to the edges.
Our own drawing. Usage: tools/data/make_icons.py [folder]"""
import os
import struct
import sys
import zlib

BACKGROUND = (32, 33, 36)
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


def png(size, scale=1.0):
    """The icon, its drawing scaled by scale around the middle."""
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


def main():
    folder = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), '..', '..', 'web')
    for size in (192, 512):
        with open(os.path.join(folder, f'icon-{size}.png'), 'wb') as f:
            f.write(png(size))
    with open(os.path.join(folder, 'icon-maskable-512.png'), 'wb') as f:
        f.write(png(512, SAFE_ZONE))


if __name__ == '__main__':
    main()
