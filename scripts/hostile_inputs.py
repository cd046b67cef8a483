#!/usr/bin/env python3
"""Writes the hand-made hostile inputs into the fuzz targets' seed corpora, where the corpus tests
and scripts/input_bounds.py run them: metafiles whose records reach far past the device they are
played on (a bitmap stretched over millions of pixels, filled ellipses as large), as placeable .wmf
files, as RTF picture groups and inside RTF documents; GIF and JPEG headers at the readers'
16-million-pixel limit, and progressive JPEGs there whose scans leave a component without data; one
table row of 8,000 cells and one paragraph of 16,000 forced line breaks; and a plan catalogue of
32,000 [titles] sections.

    scripts/hostile_inputs.py        (writes the files; run again after changing a generator)
"""
import pathlib
import struct

ROOT = pathlib.Path(__file__).resolve().parent.parent
RTF = ROOT / "render/tests/fuzz/rtf_corpus"
CATALOGUE = ROOT / "writer/tests/fuzz/catalogue_corpus"
PICTURE = ROOT / "picture/tests/fuzz"


def record(function, *words):
    """One metafile record: its size in words, the function, the parameters (16-bit each)."""
    return struct.pack("<IH", 3 + len(words), function) + b"".join(struct.pack("<h", w) for w in words)


def raw_record(function, data):
    if len(data) % 2:
        data += b"\0"
    return struct.pack("<IH", 3 + len(data) // 2, function) + data


def metafile(records, objects=0):
    body = b"".join(records) + record(0x0000)
    words = (18 + len(body)) // 2
    largest = max(struct.unpack_from("<I", body, at)[0] for at in record_offsets(body))
    return struct.pack("<HHHIHIH", 1, 9, 0x300, words, objects, largest, 0) + body


def record_offsets(body):
    at = 0
    while at < len(body):
        yield at
        at += struct.unpack_from("<I", body, at)[0] * 2


def placeable(data, right, bottom, units_per_inch):
    header = struct.pack("<IHhhhhHI", 0x9AC6CDD7, 0, 0, 0, right, bottom, units_per_inch, 0)
    checksum = 0
    for (word,) in struct.iter_unpack("<H", header):
        checksum ^= word
    return header + struct.pack("<H", checksum) + data


def window_ext(x, y):
    return record(0x020C, y, x)


def tiny_dib():
    """A 2 x 2 24-bit DIB: header and bits."""
    header = struct.pack("<IiiHHIIiiII", 40, 2, 2, 1, 24, 0, 16, 0, 0, 0, 0)
    return header + bytes([0, 0, 255, 0, 255, 0, 0, 0, 255, 0, 0, 0, 255, 255, 255, 0])


def stretched_dib():
    """A window one unit wide with a bitmap stretched over 32,767 units: played into a picture of
    any size, the bitmap's destination is millions of device pixels across."""
    stretch = raw_record(0x0F43, struct.pack("<IHhhhhhhhh", 0x00CC0020, 0, 2, 2, 0, 0, 32767, 32767, 0, 0)
                         + tiny_dib())
    return metafile([window_ext(1, 1), stretch])


def filled_ellipses():
    """Ellipses of one unit in a window of one unit, filled with a solid brush, with and without an
    outline: each covers the whole picture many times over."""
    brush = record(0x02FC, 0, 0x00FF, 0x0000, 0)  # solid, red
    pen = record(0x02FA, 0, 1, 0, 0x0000, 0x0000)  # solid, black, one unit
    null_pen = record(0x02FA, 5, 0, 0, 0, 0)
    records = [window_ext(1, 1), brush, record(0x012D, 0), null_pen, record(0x012D, 1)]
    # 127 units of a picture 32,767 pixels wide: four million pixels, just inside what the painter
    # still fills itself, where it costs the most.
    for i in range(56):
        far = 127 - i % 8
        records.append(record(0x0418, far, far - i % 3, -far + i % 4, -far))
    records += [pen, record(0x012D, 2)]
    for i in range(8):
        far = 127 - i
        records.append(record(0x0418, far, far, -far, -far))
    return metafile(records, objects=3)


def pict_group(data, goal):
    return (f"{{\\pict\\wmetafile8\\picw{goal * 1764 // 1000}\\pich{goal * 1764 // 1000}"
            f"\\picwgoal{goal}\\pichgoal{goal} \r\n{data.hex()}}}").encode()


def rtf_document(data, goal):
    return b"{\\rtf1 a" + pict_group(data, goal) + b"b\\par}"


def gif_at_limit():
    """A 4,096 x 4,096 GIF, 16 million pixels, whose data stops after a clear code."""
    header = b"GIF89a" + struct.pack("<HHBBB", 4096, 4096, 0x80, 0, 0) + bytes([0, 0, 0, 255, 255, 255])
    image = b"," + struct.pack("<HHHHB", 0, 0, 4096, 4096, 0)
    return header + image + bytes([2, 1, 0x04, 0]) + b";"


def jpeg_at_limit():
    """The corpus's baseline JPEG with its frame header saying 4,096 x 4,096."""
    data = bytearray((PICTURE / "jpg_corpus/baseline.jpg").read_bytes())
    at = 2
    while at < len(data):
        marker, length = data[at + 1], struct.unpack_from(">H", data, at + 2)[0]
        if marker == 0xC0:
            struct.pack_into(">HH", data, at + 5, 4096, 4096)
            break
        at += 2 + length
    return bytes(data)


def jpeg_segment(marker, body):
    return bytes([0xFF, marker]) + struct.pack(">H", len(body) + 2) + body


def progressive_jpeg(components, tables, scans):
    """A progressive 4,096 x 4,096 JPEG: components as (id, sampling byte), quantisation table 0 of
    ones, the Huffman tables given as (class and id, symbol) with a 1-bit code each, and its scans as
    (component id, first coefficient, last coefficient, entropy-coded data)."""
    frame = bytes([8]) + struct.pack(">HHB", 4096, 4096, len(components))
    frame += b"".join(bytes([ident, sampling, 0]) for ident, sampling in components)
    data = b"\xFF\xD8" + jpeg_segment(0xDB, bytes([0] + [1] * 64)) + jpeg_segment(0xC2, frame)
    for table, symbol in tables:
        data += jpeg_segment(0xC4, bytes([table, 1]) + bytes(15) + bytes([symbol]))
    for ident, first, last, coded in scans:
        data += jpeg_segment(0xDA, bytes([1, ident, 0x00, first, last, 0])) + coded
    return data + b"\xFF\xD9"


def jpeg_without_dc():
    """Three full-size components given only AC scans, each a few runs of 32,767 empty blocks (the
    end-of-band run code 0xE0 with 14 bits of length): no DC coefficient ever comes."""
    runs = "0" + "1" * 14
    bits = runs * 9 + "1"
    coded = bytes(int(bits[i:i + 8], 2) for i in range(0, len(bits), 8)).replace(b"\xFF", b"\xFF\x00")
    return progressive_jpeg([(1, 0x11), (2, 0x11), (3, 0x11)], [(0x10, 0xE0)],
                            [(ident, 1, 63, coded) for ident in (1, 2, 3)])


def jpeg_one_small_component():
    """A full-size component sampled 4 x 4 that no scan carries beside a sixteenth-size one whose DC
    scan is there, 1 bit for each of its 16,384 blocks."""
    return progressive_jpeg([(1, 0x44), (2, 0x11), (3, 0x11)], [(0x00, 0x00)], [(2, 0, 0, bytes(2048))])


def wide_row():
    cells = 8000
    edges = "".join(f"\\cellx{20 * (i + 1)}" for i in range(cells))
    return ("{\\rtf1\\trowd" + edges + "\\pard\\intbl " + "x\\cell " * cells + "\\row\\pard\\par}").encode()


def line_breaks():
    return ("{\\rtf1 " + "a\\line " * 16000 + "\\par}").encode()


def duplicate_titles():
    """The plan list's section 32,000 times over, a plan in the first and the last."""
    return b"[titles]\r\nAlpha=Alpha\r\n" + b"[titles]\r\n" * 31998 + b"[titles]\r\nOmega=Omega\r\n"


def main():
    stretch, ellipses = stretched_dib(), filled_ellipses()
    # Drawn at the largest side a picture takes.
    goal = 32767 * 15
    files = {
        RTF / "stretch_past_device.rtf": rtf_document(stretch, goal),
        RTF / "filled_ellipses.rtf": rtf_document(ellipses, goal),
        PICTURE / "rtf_picture_corpus/stretch_past_device": pict_group(stretch, goal)[len(b"{\\pict"):],
        PICTURE / "rtf_picture_corpus/filled_ellipses": pict_group(ellipses, goal)[len(b"{\\pict"):],
        PICTURE / "wmf_corpus/stretch_past_device.wmf": placeable(stretch, 32767, 32767, 1),
        PICTURE / "wmf_corpus/filled_ellipses.wmf": placeable(ellipses, 32767, 32767, 1),
        PICTURE / "gif_corpus/at_limit.gif": gif_at_limit(),
        PICTURE / "jpg_corpus/at_limit.jpg": jpeg_at_limit(),
        PICTURE / "jpg_corpus/without_dc.jpg": jpeg_without_dc(),
        PICTURE / "jpg_corpus/one_small_component.jpg": jpeg_one_small_component(),
        RTF / "wide_row.rtf": wide_row(),
        RTF / "line_breaks.rtf": line_breaks(),
        CATALOGUE / "duplicate_titles.ini": duplicate_titles(),
    }
    for path, data in files.items():
        path.write_bytes(data)
        print(f"{path.relative_to(ROOT)}: {len(data)} bytes")


if __name__ == "__main__":
    main()
