"""The screens the program must show, composed from the build's own bitmaps."""

import os
import re

from e2e import Image, read_bmp, read_bmp_indices

SRC = os.path.join(os.path.dirname(__file__), "..", "..", "src", "resources")

TOOL_BUTTONS = [(12, 12, 96, 45), (318, 12, 79, 45), (403, 12, 79, 45), (692, 12, 96, 45),
                (267, 543, 53, 45), (480, 543, 53, 45)]
PALETTE_BUTTONS = [(x, 12, 45, 45) for x in (114, 165, 216, 267, 488, 539, 590, 641)]
COLOR_BUTTONS = ([(12, y, 45, 45) for y in range(84, 544, 51)] +
                 [(x, 543, 45, 45) for x in (62, 114, 165, 216, 539, 590, 641, 692, 743)] +
                 [(743, y, 45, 45) for y in range(492, 83, -51)])
PANEL_BUTTONS = TOOL_BUTTONS + PALETTE_BUTTONS + COLOR_BUTTONS
START_BUTTON = (344, 420, 96, 46)
TITLE_ROW = [11, 13, 17, 38, 45, 0]


def centre(rect):
    """The middle of an (x, y, w, h) rectangle, where a click on that button goes."""
    x, y, w, h = rect
    return x + w // 2, y + h // 2


def resource_files(build):
    """Resource name (upper case) or number -> path of its file, read from tintamo.rc."""
    files = {}
    with open(os.path.join(SRC, "tintamo.rc")) as rc:
        for line in rc:
            m = re.match(r'\s*(\w+)\s+(BITMAP|WAVE|CURSOR|ICON)\s+"([^"]+)"', line)
            if m:
                name, _, file = m.groups()
                for folder in (os.path.join(build, "assets"), SRC):
                    if os.path.exists(os.path.join(folder, file)):
                        files[name.upper()] = os.path.join(folder, file)
                        break
    return files


class Canvas:
    def __init__(self, width=800, height=600):
        self.width, self.height = width, height
        self.data = bytearray(width * height * 3)

    def put(self, image, x, y, sx=0, sy=0, w=None, h=None):
        w = image.width - sx if w is None else w
        h = image.height - sy if h is None else h
        for yy in range(h):
            src = ((sy + yy) * image.width + sx) * 3
            dst = ((y + yy) * self.width + x) * 3
            self.data[dst:dst + w * 3] = image.data[src:src + w * 3]

    def image(self):
        return Image(self.width, self.height, bytes(self.data))


def intro_screen(build):
    res = resource_files(build)
    c = Canvas()
    dots, shadow = read_bmp(res["DOTPATTERN"]), read_bmp(res["DOTPATTERNSHADOW"])
    for y in range(0, 600, 8):
        for x in range(0, 800, 8):
            c.put(dots, x, y)
    for y in range(128, 481, 8):
        c.put(shadow, 576, y)
    for x in range(224, 569, 8):
        c.put(shadow, x, 480)
    c.put(read_bmp(res["INTROBACKGRD"]), 216, 120)
    c.put(read_bmp(res["INTROSCR"]), 230, 134)
    c.put(read_bmp(res["COPYRIGHT"]), 235, 354)
    c.put(read_bmp(res["OKBUTTONUP"]), *START_BUTTON[:2])
    return c.image()


def coloring_screen(build, page_file, page_index=0):
    """The frame, the page and its title; the panel buttons are not drawn."""
    res = resource_files(build)
    c = Canvas()
    tb, lr = read_bmp(res["TOPBOTTOMBORDER"]), read_bmp(res["LEFTRIGHTBORDER"])
    c.put(tb, 0, 0, 0, 0, 800, 70)
    c.put(tb, 0, 530, 0, 70, 800, 70)
    c.put(lr, 0, 70, 0, 0, 70, 460)
    c.put(lr, 730, 70, 70, 0, 70, 460)
    c.put(page_image(page_file), 70, 70)
    c.put(read_bmp(res["TITLES"]), 330, 561, 0, TITLE_ROW[page_index] * 10, 140, 10)
    return c.image()


def page_image(page_file):
    """A page file as the screen shows it; in a 1-bit file a set bit is blank, a clear bit
    outline, whatever the file's own colours say."""
    width, height, bits, palette, indices = read_bmp_indices(page_file)
    if bits == 1:
        palette = [bytes((0, 0, 0)), bytes((239, 239, 239))]
    return Image(width, height, b"".join(palette[i] for i in indices))


def in_rects(rects):
    def inside(x, y):
        return any(rx <= x < rx + w and ry <= y < ry + h for rx, ry, w, h in rects)
    return inside
