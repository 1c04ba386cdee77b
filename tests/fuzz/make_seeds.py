#!/usr/bin/python3
"""Writes the page seeds of the page reader's fuzz target into seeds/page: a valid page of each
kind and one file for every kind of header the reader refuses."""
import os
import struct
import sys

W, H = 660, 460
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
            f.write(data)


if __name__ == "__main__":
    main(sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "seeds", "page"))
