#!/usr/bin/env python3
"""Writes the small BMP, ICO, GIF and WMF fixtures of the picture tests (run in this folder)."""
import struct


def lzw_encode(pixels, min_size):
    """Plain variable-length LZW as GIF files carry it, in data sub-blocks."""
    clear, end = 1 << min_size, (1 << min_size) + 1
    table = {bytes([i]): i for i in range(clear)}
    next_code, width = end + 1, min_size + 1
    codes = [(clear, width)]
    current = b""
    for p in pixels:
        candidate = current + bytes([p])
        if candidate in table:
            current = candidate
            continue
        codes.append((table[current], width))
        table[candidate] = next_code
        next_code += 1
        if next_code > (1 << width) and width < 12:
            width += 1
        current = bytes([p])
    if current:
        codes.append((table[current], width))
    codes.append((end, width))
    return pack_codes(codes, min_size)


def pack_codes(codes, min_size):
    bits, count, out = 0, 0, bytearray()
    for code, width in codes:
        bits |= code << count
        count += width
        while count >= 8:
            out.append(bits & 0xFF)
            bits >>= 8
            count -= 8
    if count:
        out.append(bits & 0xFF)
    blocks = bytearray([min_size])
    for i in range(0, len(out), 255):
        piece = out[i:i + 255]
        blocks += bytes([len(piece)]) + piece
    return bytes(blocks + b"\x00")


def gif(width, height, table, data, local=None, interlaced=False, extension=b"", version=b"GIF87a"):
    size_bits = (len(table) // 3).bit_length() - 2
    out = version + struct.pack("<HHBBB", width, height, 0x80 | size_bits, 0, 0) + table + extension
    flags = 0x40 if interlaced else 0
    if local:
        flags |= 0x80 | ((len(local) // 3).bit_length() - 2)
    out += b"," + struct.pack("<HHHHB", 0, 0, width, height, flags) + (local or b"") + data + b";"
    return out


def colors(*rgb):
    return b"".join(bytes(c) for c in rgb)


def write(name, data):
    with open(name, "wb") as f:
        f.write(data)


def make_gifs():
    four = colors((0, 0, 0), (255, 0, 0), (0, 255, 0), (0, 0, 255))
    write("plain.gif", gif(4, 2, four, lzw_encode([0, 1, 2, 3, 3, 2, 1, 0], 2)))
    # Rows in file order 0, 8, 4, 2, 6, 1, 3, 5, 7, 9, each holding its own row number as colour.
    ramp = colors(*[(i * 16, i * 16, i * 16) for i in range(16)])
    write("interlaced.gif", gif(1, 10, ramp, lzw_encode([0, 8, 4, 2, 6, 1, 3, 5, 7, 9], 4), interlaced=True))
    control = b"!\xf9\x04\x01\x00\x00\x00\x00"  # graphic control extension: colour 0 transparent
    write("transparent.gif", gif(4, 2, four, lzw_encode([0, 1, 2, 3, 3, 2, 1, 0], 2), extension=control,
                                 version=b"GIF89a"))
    big = colors(*[(i, i, i) for i in range(256)])
    local = colors(*[(255 - i, 0, i) for i in range(16)])
    write("local.gif", gif(2, 1, big, lzw_encode([1, 15], 4), local=local))
    # Clear, pixel 1, then code 7 while 6 is the next free one, then the end code.
    write("exceed.gif", gif(3, 1, four, pack_codes([(4, 3), (1, 3), (7, 3), (5, 3)], 2)))
    write("badcodesize.gif", gif(4, 2, four, b"\x0c\x01\x00\x00"))


def bmp(header, table, bits):
    offset = 14 + len(header) + len(table)
    size = offset + len(bits)
    return b"BM" + struct.pack("<IHHI", size, 0, 0, offset) + header + table + bits


def make_bmps():
    core = struct.pack("<IHHHH", 12, 2, 2, 1, 8)
    table = b"".join(bytes([0, 255 - i, i]) for i in range(256))  # blue, green, red
    bits = bytes([1, 2, 0, 0, 3, 4, 0, 0])  # bottom row first
    write("core8.bmp", bmp(core, table, bits))
    info = struct.pack("<IiiHHIIiiII", 40, 3, 1, 1, 8, 0, 0, 0, 0, 20, 0)
    table = b"".join(bytes([i * 10, 0, 200, 0]) for i in range(20))
    write("used20.bmp", bmp(info, table, bytes([0, 5, 19, 0])))
    info = struct.pack("<IiiHHIIiiII", 40, 2, 2, 1, 24, 0, 0, 0, 0, 0, 0)
    rows = bytes([255, 0, 0, 0, 255, 0, 0, 0]) + bytes([0, 0, 255, 255, 255, 255, 0, 0])
    write("rgb24.bmp", bmp(info, b"", rows))


def make_icon():
    size = 16
    header = struct.pack("<IiiHHIIiiII", 40, size, size * 2, 1, 4, 0, 0, 0, 0, 16, 0)
    table = bytes([0, 0, 0, 0, 0, 0, 255, 0, 255, 0, 0, 0]) + bytes(4 * 13)  # black, red, blue
    xor = b""
    for _ in range(size):  # left half red (1), right half blue (2), 4 bits a pixel
        xor += bytes([0x11] * 4 + [0x22] * 4)
    mask = b""
    for y in range(size):  # rows bottom-up; the top-left 4 x 4 pixels let the background through
        top = size - 1 - y
        mask += bytes([0xF0 if top < 4 else 0x00, 0, 0, 0])
    image = header + table + xor + mask
    directory = struct.pack("<HHH", 0, 1, 1) + struct.pack("<BBBBHHII", size, size, 16, 0, 1, 4, len(image), 22)
    write("icon.ico", directory + image)


def record(function, *params):
    return struct.pack("<IH", 3 + len(params), function) + struct.pack("<%dh" % len(params), *params)


def wmf(units_per_inch, name):
    records = (record(0x020B, 0, 0) + record(0x020C, 100, 200)            # window origin, extent 200 x 100
               + record(0x02FC, 0, 0x00FF, 0x0000, 0) + record(0x012D, 0)  # red brush
               + record(0x02FA, 5, 0, 0, 0, 0) + record(0x012D, 1)         # no pen
               + record(0x041B, 100, 100, 0, 0)                            # the left half
               + record(0x0000))
    words = 9 + len(records) // 2
    header = struct.pack("<HHHIHIH", 1, 9, 0x300, words, 2, 7, 0)
    placeable = struct.pack("<IHhhhhHI", 0x9AC6CDD7, 0, 0, 0, 2880, 1440, units_per_inch, 0)
    checksum = 0
    for (w,) in struct.iter_unpack("<H", placeable):
        checksum ^= w
    write(name, placeable + struct.pack("<H", checksum) + header + records)


make_gifs()
make_bmps()
make_icon()
wmf(1440, "halves.wmf")
wmf(576, "halves576.wmf")
