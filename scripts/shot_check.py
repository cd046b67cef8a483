#!/usr/bin/env python3
"""Checks on the try scripts' screenshots (the PNGs that screen_shot.py writes):
  shot_check.py diff A.png B.png [LEFT TOP RIGHT BOTTOM]  the box where the two differ, or "none"
  shot_check.py colourful A.png LEFT TOP RIGHT BOTTOM     how many pixels of the box are coloured
"""
import struct
import sys
import zlib


def read_png(path):
    """Width, height and rows of RGB bytes of an 8-bit RGB PNG with unfiltered rows."""
    data = open(path, "rb").read()
    at, width, height, body = 8, 0, 0, b""
    while at < len(data):
        length, kind = struct.unpack(">I4s", data[at:at + 8])
        chunk = data[at + 8:at + 8 + length]
        if kind == b"IHDR":
            width, height = struct.unpack(">II", chunk[:8])
        elif kind == b"IDAT":
            body += chunk
        at += 12 + length
    raw = zlib.decompress(body)
    stride = width * 3 + 1
    return width, height, [raw[y * stride + 1:(y + 1) * stride] for y in range(height)]


def box_of(args, width, height):
    return [int(v) for v in args] if args else [0, 0, width, height]


def main():
    if sys.argv[1] == "diff":
        width, height, a = read_png(sys.argv[2])
        _, _, b = read_png(sys.argv[3])
        left, top, right, bottom = box_of(sys.argv[4:8], width, height)
        found = None
        for y in range(top, bottom):
            if a[y][left * 3:right * 3] == b[y][left * 3:right * 3]:
                continue
            xs = [x for x in range(left, right) if a[y][x * 3:x * 3 + 3] != b[y][x * 3:x * 3 + 3]]
            box = (xs[0], y, xs[-1] + 1, y + 1)
            found = box if not found else (min(found[0], box[0]), found[1], max(found[2], box[2]), box[3])
        print("none" if not found else "%d %d %d %d" % found)
    elif sys.argv[1] == "colourful":
        _, _, rows = read_png(sys.argv[2])
        left, top, right, bottom = (int(v) for v in sys.argv[3:7])
        count = 0
        for y in range(top, bottom):
            for x in range(left, right):
                r, g, b = rows[y][x * 3:x * 3 + 3]
                count += max(r, g, b) - min(r, g, b) > 60
        print(count)


if __name__ == "__main__":
    main()
