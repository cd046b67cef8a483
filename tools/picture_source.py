#!/usr/bin/env python3
"""Writes the planwriter's tool pictures as a C++ source of pixel arrays, so that the program shows
them without decoding a picture file at start-up.

picture_source.py OUT.cpp PICTURE.png...: each picture is an 8-bit RGBA PNG named SIZE/NAME.png
(its folder gives the size); the pixels are written as Qt's ARGB32 words (0xAARRGGBB, not
premultiplied), exactly as Qt's PNG reader gives them."""
import os
import struct
import sys
import zlib


def paeth(left, up, up_left):
    estimate = left + up - up_left
    distances = (abs(estimate - left), abs(estimate - up), abs(estimate - up_left))
    if distances[0] <= distances[1] and distances[0] <= distances[2]:
        return left
    return up if distances[1] <= distances[2] else up_left


def read_png(path):
    """The picture's width, height and rows of RGBA bytes; only what the pictures use is read."""
    with open(path, "rb") as file:
        data = file.read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        sys.exit(f"{path}: not a PNG file")
    position, idat, header = 8, b"", None
    while position < len(data):
        length, kind = struct.unpack(">I4s", data[position:position + 8])
        body = data[position + 8:position + 8 + length]
        if kind == b"IHDR":
            header = struct.unpack(">IIBBBBB", body)
        elif kind == b"IDAT":
            idat += body
        position += 12 + length
    width, height, depth, colour, _, _, interlace = header
    if (depth, colour, interlace) != (8, 6, 0):
        sys.exit(f"{path}: only 8-bit RGBA pictures without interlacing are taken")
    raw = zlib.decompress(idat)
    stride = width * 4
    rows, previous = [], bytearray(stride)
    for y in range(height):
        start = y * (stride + 1)
        kind, row = raw[start], bytearray(raw[start + 1:start + 1 + stride])
        for x in range(stride):
            left = row[x - 4] if x >= 4 else 0
            up_left = previous[x - 4] if x >= 4 else 0
            predictor = (0, left, previous[x], (left + previous[x]) // 2,
                         paeth(left, previous[x], up_left))[kind]
            row[x] = (row[x] + predictor) & 0xFF
        rows.append(row)
        previous = row
    return width, height, rows


def main():
    out, pictures = sys.argv[1], sorted(sys.argv[2:])
    lines = ["// Written by tools/picture_source.py from the pictures in writer/icons.",
             '#include "writer/tool_pictures.h"', "", "namespace writer {", "namespace {", ""]
    entries = []
    for number, path in enumerate(pictures):
        size = int(os.path.basename(os.path.dirname(path)))
        name = os.path.splitext(os.path.basename(path))[0]
        width, height, rows = read_png(path)
        if (width, height) != (size, size):
            sys.exit(f"{path}: {width} x {height}, not {size} x {size}")
        words = [f"0x{a:02x}{r:02x}{g:02x}{b:02x}u" for row in rows
                 for r, g, b, a in zip(row[0::4], row[1::4], row[2::4], row[3::4])]
        lines.append(f"constexpr std::uint32_t kPixels{number}[] = {{")
        lines += ["    " + ", ".join(words[i:i + 8]) + "," for i in range(0, len(words), 8)]
        lines += ["};", ""]
        entries.append(f'    {{"{name}", {size}, kPixels{number}}},')
    lines += ["}  // namespace", "", "extern const ToolPictureBits kToolPictureBits[] = {"]
    lines += entries
    lines += ["};", f"extern const int kToolPictureBitsCount = {len(entries)};", "",
              "}  // namespace writer", ""]
    with open(out, "w") as file:
        file.write("\n".join(lines))


if __name__ == "__main__":
    main()
