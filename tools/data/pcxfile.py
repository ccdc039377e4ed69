"""Writers of the PCX files our programs read: 1-bit font strips and
256-colour pictures, run-length coded, little-endian header fields."""
import struct


def rle(data):
    """PCX run-length coding of one byte string (runs of up to 63)."""
    out = bytearray()
    i = 0
    while i < len(data):
        run = 1
        while i + run < len(data) and data[i + run] == data[i] and run < 63:
            run += 1
        if run > 1 or data[i] >= 192:
            out += bytes((192 | run, data[i]))
        else:
            out.append(data[i])
        i += run
    return bytes(out)


def header(width, height, bits, planes, bytes_per_line):
    h = bytearray(128)
    h[0:4] = bytes((10, 5, 1, bits))
    struct.pack_into("<HHHHHH", h, 4, 0, 0, width - 1, height - 1, 72, 72)
    h[65] = planes
    struct.pack_into("<HH", h, 66, bytes_per_line, 1)
    return bytes(h)


def font_strip(path, width, glyph_height, glyphs):
    """glyphs: 256 lists of glyph_height row bytes, bit 7 = leftmost pixel,
    1 = ink. The file stores one byte per scan line with ink as 0 bits."""
    lines = bytes((~row) & 0xFF for glyph in glyphs for row in glyph)
    with open(path, "wb") as f:
        f.write(header(width, 256 * glyph_height, 1, 1, 1))
        f.write(rle(lines))


def low_indices(indices, palette):
    """The same picture with the colours it uses renumbered from 0, in the
    palette's order: with at most 192 of them every index is below 192 and
    a single pixel is one byte of the file instead of two."""
    used = sorted(set(indices))
    number = {old: new for new, old in enumerate(used)}
    colours = [palette[old] for old in used]
    return [number[i] for i in indices], colours + [(0, 0, 0)] * (256 - len(colours))


def picture(path, width, height, indices, palette):
    """indices: width*height palette indices, row-major; palette: 256 (r, g, b)."""
    stride = width + (width & 1)  # rows padded to an even length, as writers do
    with open(path, "wb") as f:
        f.write(header(width, height, 8, 1, stride))
        for y in range(height):
            row = bytes(indices[y * width:(y + 1) * width]) + b"\0" * (stride - width)
            f.write(rle(row))
        f.write(bytes([12]))
        f.write(bytes(c for rgb in palette for c in rgb))
