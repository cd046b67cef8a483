#!/usr/bin/env python3
"""Converts a 24- or 32-bit ZPixmap screen dump of xwd (stdin) to a PNG file: xwd_to_png.py OUT."""
import struct
import sys
import zlib


def read_xwd(data):
    """The dump's width, height and rows of RGB bytes."""
    header = struct.unpack(">25I", data[:100])
    header_size, width, height = header[0], header[4], header[5]
    bits_per_pixel, bytes_per_line, ncolors = header[11], header[12], header[19]
    byte_order = header[7]  # 0 least significant byte first
    step = bits_per_pixel // 8
    if step not in (3, 4):
        sys.exit("xwd_to_png: only 24- and 32-bit pixels")
    pixels = data[header_size + ncolors * 12:]
    # Where red, green and blue sit in each pixel.
    order = (2, 1, 0) if byte_order == 0 else (step - 3, step - 2, step - 1)
    rows = []
    for y in range(height):
        line = pixels[y * bytes_per_line:y * bytes_per_line + width * step]
        row = bytearray(width * 3)
        for colour, offset in enumerate(order):
            row[colour::3] = line[offset::step]
        rows.append(row)
    return width, height, rows


def chunk(kind, body):
    return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body) & 0xFFFFFFFF)


def write_png(path, width, height, rows):
    png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(b"".join(b"\0" + bytes(row) for row in rows), 6)) + chunk(b"IEND", b"")
    with open(path, "wb") as handle:
        handle.write(png)


if __name__ == "__main__":
    write_png(sys.argv[1], *read_xwd(sys.stdin.buffer.read()))
