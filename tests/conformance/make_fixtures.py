#!/usr/bin/python3
"""Writes the small files the conformance probes' resource scripts name into the given folder."""
import struct
import sys

folder = sys.argv[1]

# A 3x2 bitmap of 8 bits a pixel with a four-colour table.
width, height = 3, 2
row = bytes([1, 2, 3, 0])  # padded to 4 bytes
pixels = row * height
colors = bytes([0, 0, 0, 0, 255, 0, 0, 0, 0, 255, 0, 0, 0, 0, 255, 0])
info = struct.pack("<IiiHHIIiiII", 40, width, height, 1, 8, 0, len(pixels), 2835, 2835, 4, 0)
offset = 14 + len(info) + len(colors)
header = struct.pack("<2sIHHI", b"BM", offset + len(pixels), 0, 0, offset)
with open(folder + "/probe.bmp", "wb") as f:
    f.write(header + info + colors + pixels)

# A wave of 8 samples, 8 bits, mono, 11025 Hz.
samples = bytes([128, 160, 192, 160, 128, 96, 64, 96])
fmt = struct.pack("<HHIIHH", 1, 1, 11025, 11025, 1, 8)
body = b"WAVE" + b"fmt " + struct.pack("<I", len(fmt)) + fmt + b"data" + struct.pack("<I", len(samples)) + samples
with open(folder + "/probe.wav", "wb") as f:
    f.write(b"RIFF" + struct.pack("<I", len(body)) + body)
