#!/usr/bin/env python3
"""Makes data/fixedsys.pcx (8 x 16) and data/arial.pcx (6 x 12) from the
Terminus console fonts of Debian's console-setup-linux package (SIL Open
Font License 1.1), glyphs chosen for the Windows-1250 byte values.

Usage: tools/data/make_fonts.py [data-folder]"""
import gzip
import os
import struct
import subprocess
import sys

sys.path.insert(0, os.path.dirname(__file__))
import pcxfile  # noqa: E402

FONTS = "/usr/share/consolefonts"
PACKAGE = "console-setup-linux"


def need_package():
    if os.path.exists(os.path.join(FONTS, "Lat2-Terminus16.psf.gz")):
        return
    if os.geteuid() == 0:
        subprocess.run(["apt-get", "install", "-y", "--no-install-recommends", PACKAGE], check=True)
    else:
        sys.exit(f"make_fonts: install the fonts first: sudo apt-get install -y {PACKAGE}")


def read_psf(path):
    """Returns (width, height, {codepoint: rows}) of a PSF1 or PSF2 font;
    rows are lists of ints, one per scan line, leftmost pixel in the top bit."""
    data = gzip.open(path).read()
    if data[:2] == b"\x36\x04":
        mode, height = data[2], data[3]
        count, width, size, offset = (512 if mode & 1 else 256), 8, height, 4
        table = data[offset + count * size:]
        entries, glyph, i = {}, 0, 0
        while i + 1 < len(table) and glyph < count:
            (cp,) = struct.unpack_from("<H", table, i)
            i += 2
            if cp == 0xFFFF:
                glyph += 1
            elif cp != 0xFFFE:
                entries.setdefault(cp, glyph)
    else:
        _, _, offset, flags, count, size, height, width = struct.unpack_from("<8I", data, 0)
        table = data[offset + count * size:]
        entries, glyph, i = {}, 0, 0
        seq = bytearray()
        while i < len(table) and glyph < count:
            b = table[i]
            i += 1
            if b in (0xFF, 0xFE):
                for ch in bytes(seq).decode("utf-8", "ignore"):
                    entries.setdefault(ord(ch), glyph)
                seq = bytearray()
                if b == 0xFF:
                    glyph += 1
                else:  # combining sequences: skip to the glyph's end
                    while i < len(table) and table[i] != 0xFF:
                        i += 1
            else:
                seq.append(b)
    row_bytes = (width + 7) // 8
    glyphs = {}
    for cp, g in entries.items():
        raw = data[offset + g * size: offset + (g + 1) * size]
        glyphs[cp] = [raw[r * row_bytes] for r in range(height)]
    return width, height, glyphs


def strip_for_cp1250(psf):
    width, height, glyphs = psf
    blank = [0] * height
    strip = []
    for byte in range(256):
        try:
            ch = bytes([byte]).decode("cp1250")
        except UnicodeDecodeError:
            ch = None
        rows = glyphs.get(ord(ch), None) if ch and byte >= 32 else None
        if rows is None and ch is not None and byte >= 32:
            rows = glyphs.get(ord("?"), blank)
        strip.append(rows or blank)
    return width, height, strip


def main():
    need_package()
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "..", "data")
    for name, source in (("fixedsys.pcx", "Lat2-Terminus16.psf.gz"), ("arial.pcx", "Lat2-Terminus12x6.psf.gz")):
        width, height, strip = strip_for_cp1250(read_psf(os.path.join(FONTS, source)))
        pcxfile.font_strip(os.path.join(out, name), width, height, strip)
        print(f"{name}: {width} x {height} glyphs from {source}")


if __name__ == "__main__":
    main()
