#!/usr/bin/python3
"""Writes the page seeds of the page readers' fuzz targets into seeds/load_page and
seeds/check_page: a valid page of each kind and one file for every kind of header the reader
refuses, compact: a file is cut to its headers and two rows, which the targets repeat up to the
size its header states."""
import os
import struct
import sys
import zlib

W, H = 660, 460
COMPACT = 1078 + 2 * W
ROW1 = (W + 31) // 32 * 4


def headers(bits, off_bits, size_image, width=W, height=H, info_size=40, magic=b"T7", blank=1, planes=1,
            compression=0, colours=0):
    pixel_bytes = size_image if bits == 8 else ROW1 * H
    fh = magic + struct.pack("<IHHI", off_bits + pixel_bytes, blank, 0, off_bits)
    ih = struct.pack("<IiiHHIIiiII", info_size, width, height, planes, bits, compression, size_image, 2835, 2835,
                     colours, 0)
    return fh + ih


def page8(**kw):
    # A frame of outline around blank, with one coloured corner.
    rows = []
    for y in range(H):
        if y < 4 or y >= H - 4:
            rows.append(bytes(W))
        else:
            rows.append(bytes(4) + bytes([29 if y < 40 else 225]) * (W - 8) + bytes(4))
    palette = b"".join(struct.pack("<BBBB", i, 255 - i, i // 2, 0) for i in range(256))
    return headers(8, 1078, W * H, **kw) + palette + b"".join(rows)


def page1(**kw):
    row_frame = b"\x00" * ROW1
    row_inner = b"\x0f" + b"\xff" * (ROW1 - 2) + b"\xf0"
    rows = [row_frame if y < 4 or y >= H - 4 else row_inner for y in range(H)]
    return headers(1, 62, 0, **kw) + b"\xff\xff\xff\x00\x00\x00\x00\x00" + b"".join(rows)


def main(folder):
    os.makedirs(folder, exist_ok=True)
    good8, good1 = page8(), page1()
    cases = {
        "valid-8bit": good8,
        "valid-1bit": good1,
        "magic-bm": page1(magic=b"BM"),
        "short-magic": b"T",
        "header-only": good1[:14],
        "info-cut": good1[:40],
        "pixels-cut-1bit": good1[:-1],
        "pixels-cut-8bit": good8[:-1],
        "width-661": page1(width=661),
        "height-negative": page1(height=-H),
        "height-459": page1(height=459),
        "info-size-12": page1(info_size=12),
        "bits-4": headers(4, 62, 0) + good1[54:],
        "bits-24": headers(24, 62, 0) + good1[54:],
        "size-image-over": page8()[:34] + struct.pack("<I", W * H + 1) + page8()[38:],
        "planes-2": page8(planes=2),
        "rle8": page8(compression=1),
        "colours-2-8bit": page8(colours=2),
        "offbits-past-end": good1[:10] + struct.pack("<I", len(good1)) + good1[14:],
    }
    for name, data in cases.items():
        with open(os.path.join(folder, name + ".tn7"), "wb") as f:
            f.write(data[:COMPACT])


def template(count, items, style=0x80000000, title="Toys"):
    # A dialog template: header, no menu, the standard class, a title; then DWORD-aligned items.
    words = list(struct.unpack("<4H", struct.pack("<II", style, 0)))
    words += [count, 10, 10, 180, 120, 0, 0] + [ord(c) for c in title] + [0]
    if style & 0x40:
        words += [8] + [ord(c) for c in "Arial"] + [0]
    for item_style, ident, cls, text, extra in items:
        if len(words) % 2:
            words.append(0)
        words += list(struct.unpack("<4H", struct.pack("<II", item_style, 0))) + [4, 4, 60, 14, ident]
        words += [0xFFFF, cls] if isinstance(cls, int) else [ord(c) for c in cls] + [0]
        words += [ord(c) for c in text] + [0]
        words += [len(extra) * 2 + 2 if extra else 0] + extra
    return struct.pack("<%dH" % len(words), *words)


def dialog_seeds(folder):
    buttons = [(0x50010001, 1, 0x0080, "&OK", []), (0x50000000, 2, 0x0082, "Colour", [])]
    cases = {
        "two-items": template(2, buttons),
        "font": template(2, buttons, style=0x80000040),
        "named-class": template(1, [(0x50000000, 3, "static", "", [0x1234, 0x5678])]),
        "count-too-large": template(65535, []),
    }
    write_all(folder, cases, ".dlg")


def png(width, height, rows):
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))
    raw = b"".join(b"\0" + row for row in rows)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 0, 0, 0, 0))
            + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


def bmp(width, height, bits, pixels, palette=b"\0\0\0\0\xff\xff\xff\0"):
    off = 54 + len(palette)
    return (b"BM" + struct.pack("<IHHI", off + len(pixels), 0, 0, off)
            + struct.pack("<IiiHHIIiiII", 40, width, height, 1, bits, 0, len(pixels), 2835, 2835, 0, 0) + palette + pixels)


def ring(size):
    # A grey square picture of a dark ring on white.
    rows = []
    for y in range(size):
        row = bytearray(b"\xff" * size)
        for x in range(size):
            d = ((x - size / 2) ** 2 + (y - size / 2) ** 2) ** 0.5
            if abs(d - size / 3) < 1.5:
                row[x] = 0
        rows.append(bytes(row))
    return rows


def drawing_seeds(folder):
    rows = ring(40)
    cases = {
        "ring.png": png(40, 40, rows),
        # wider than a canvas can be: stored as one row repeated
        "wide.png": png(40000, 1, [b"\xff" * 39000 + b"\0" * 1000]),
        "ring-8bit.bmp": bmp(40, -40, 8, b"".join(rows), b"".join(bytes([g, g, g, 0]) for g in range(256))),
        "lines-1bit.bmp": bmp(32, 32, 1, b"".join(b"\xff\x00\xff\x00" if y % 8 else b"\0" * 4 for y in range(32))),
        "lines-24bit.bmp": bmp(4, 2, 24, b"\0" * 12 + b"\xff" * 12),
        "ring.svg": b'<svg xmlns="http://www.w3.org/2000/svg" width="100" height="80">'
                    b'<circle cx="50" cy="40" r="30" fill="none" stroke="black" stroke-width="3"/>'
                    b'<path d="M20 40 H80" stroke="black" stroke-width="3"/></svg>',
    }
    write_all(folder, cases, "")


def import_seeds(folder):
    # Width - 1, height - 1, then the flags (bit 7: grey bytes) and the pixels.
    size = 60
    cases = {
        "ring-grey": bytes([size - 1, size - 1, 0x80]) + b"".join(ring(size)),
        "ring-turned": bytes([size - 1, size // 2 - 1, 0xC0]) + b"".join(ring(size))[: size * size // 2],
        "stripes-rgba": bytes([99, 99, 0]) + b"\0\0\0\xff" * 3 + b"\xff\xff\xff\xff" * 30,
        "photo-grey": bytes([15, 15, 0x80]) + bytes(range(0, 256, 1)),
    }
    write_all(folder, cases, "")


def write_all(folder, cases, suffix):
    os.makedirs(folder, exist_ok=True)
    for name, data in cases.items():
        with open(os.path.join(folder, name + suffix), "wb") as f:
            f.write(data)


if __name__ == "__main__":
    seeds = os.path.join(os.path.dirname(os.path.abspath(__file__)), "seeds")
    writers = {"load_page": main, "check_page": main, "dialog_template": dialog_seeds,
               "read_drawing": drawing_seeds, "import_page": import_seeds}
    for target in sys.argv[1:] or writers:
        writers[target](os.path.join(seeds, target))
