"""The native program on a screen of any size: the 800x600 picture as large as it fits, sharp
(a whole factor from twice its size up, else nearest neighbour), letterboxed in black; clicks
land on the picture pixel under the pointer; the desktop is back when the program ends.

Usage: desktop_screen.py BUILD_DIR WIDTHxHEIGHT
Saves e2e-shots/desktop_screen-WIDTHxHEIGHT-{intro,coloring,filled}.png in the build folder.
"""

import math
import os
import time

import e2e
import screens

WINDOW = "^Tintamo"
BLANK = (239, 239, 239)
OUTLINE = (0, 0, 0)


class Placement:
    """Where the picture lies on a screen of width x height."""

    def __init__(self, width, height):
        scale = min(width / 800.0, height / 600.0)
        if scale >= 2:
            scale = math.floor(scale)
        self.scale = scale
        self.width, self.height = int(800 * scale), int(600 * scale)
        self.left, self.top = (width - self.width) // 2, (height - self.height) // 2

    def screen(self, x, y):
        """The screen pixel at the middle of picture pixel (x, y)."""
        return (self.left + int((x + 0.5) * self.scale), self.top + int((y + 0.5) * self.scale))

    def picture(self, sx, sy):
        return (int((sx - self.left) / self.scale), int((sy - self.top) / self.scale))


def check_letterbox(shot, place):
    step = 7
    bars = []
    for sy in range(0, shot.height, step):
        for sx in range(0, shot.width, step):
            inside = place.left <= sx < place.left + place.width and place.top <= sy < place.top + place.height
            if not inside and shot.pixel(sx, sy) != (0, 0, 0):
                bars.append((sx, sy))
    e2e.check(not bars, "%d points of the black bars are not black, first %s" % (len(bars), bars[:3]))


def check_picture(shot, place, expected, what):
    """Every picture pixel shows at its place, and every screen pixel of the picture has the colour
    of the picture pixel it covers or of a neighbour (nearest neighbour: nothing blended)."""
    wrong = [(x, y) for y in range(600) for x in range(0, 800, 3)
             if shot.pixel(*place.screen(x, y)) != expected.pixel(x, y)]
    e2e.check(len(wrong) == 0, "%s: %d picture pixels differ, first %s" % (what, len(wrong), wrong[:3]))
    blended = []
    for sy in range(place.top, place.top + place.height, 5):
        for sx in range(place.left, place.left + place.width, 5):
            px, py = place.picture(sx, sy)
            near = {expected.pixel(min(799, max(0, px + dx)), min(599, max(0, py + dy)))
                    for dx in (-1, 0, 1) for dy in (-1, 0, 1)}
            if shot.pixel(sx, sy) not in near:
                blended.append((sx, sy))
    e2e.check(not blended, "%s: %d screen pixels are no colour of the picture, first %s"
              % (what, len(blended), blended[:3]))


def edge_pairs(page):
    """A picture point next to an outline on its left, and one with an outline above, each in a
    large blank area of its own and away from the page's edge."""
    found = {}
    for y in range(40, page.height - 40, 9):
        for x in range(40, page.width - 40, 3):
            if page.pixel(x, y) != BLANK:
                continue
            for key, (ox, oy) in (("left", (x - 1, y)), ("above", (x, y - 1))):
                if key not in found and page.pixel(ox, oy) == OUTLINE:
                    area = area_size(page, x, y, 3000)
                    if area >= 3000 and all(p[2] != area_id(page, x, y) for p in found.values()):
                        found[key] = (x, y, area_id(page, x, y), (ox, oy))
        if len(found) == 2:
            break
    e2e.check(len(found) == 2, "no outline edges found on the page")
    return found


def area_size(page, x, y, enough):
    seen, todo = {(x, y)}, [(x, y)]
    while todo and len(seen) < enough:
        px, py = todo.pop()
        for n in ((px + 1, py), (px - 1, py), (px, py + 1), (px, py - 1)):
            if 0 <= n[0] < page.width and 0 <= n[1] < page.height and n not in seen \
                    and page.pixel(*n) != OUTLINE:
                seen.add(n)
                todo.append(n)
    return len(seen)


def area_id(page, x, y):
    """The topmost-leftmost pixel of the area through (x, y), as its name."""
    seen, todo = {(x, y)}, [(x, y)]
    while todo:
        px, py = todo.pop()
        for n in ((px + 1, py), (px - 1, py), (px, py + 1), (px, py - 1)):
            if 0 <= n[0] < page.width and 0 <= n[1] < page.height and n not in seen \
                    and page.pixel(*n) != OUTLINE:
                seen.add(n)
                todo.append(n)
    return min(seen, key=lambda p: (p[1], p[0]))


def click_picture(display, place, x, y):
    display.click(*place.screen(x, y))


def main(build, size):
    width, height = map(int, size.split("x"))
    place = Placement(width, height)
    shots = e2e.shots_folder(build)
    display = e2e.Display(width, height)
    workdir = e2e.working_folder(build)
    page0 = os.path.join(workdir, "compgam.tn7")
    page = screens.page_image(page0)
    program = None
    try:
        desktop = display.screenshot()
        program = e2e.Program(display, build, "native", workdir)
        window = display.wait_window(WINDOW)
        intro = display.settled_screenshot()
        intro.save_png(os.path.join(shots, "desktop_screen-%s-intro.png" % size))
        e2e.check((intro.width, intro.height) == (width, height), "screen is %dx%d" % (intro.width, intro.height))
        check_letterbox(intro, place)
        check_picture(intro, place, screens.intro_screen(build), "intro")

        x, y, w, h = screens.START_BUTTON
        click_picture(display, place, x + w // 2, y + h // 2)
        time.sleep(0.5)
        coloring = display.settled_screenshot()
        coloring.save_png(os.path.join(shots, "desktop_screen-%s-coloring.png" % size))
        expected = screens.coloring_screen(build, page0, 0)
        e2e.check(coloring.pixel(*place.screen(400, 300)) == expected.pixel(400, 300),
                  "the Start button's place did not start the coloring screen")
        panel = screens.in_rects(screens.PANEL_BUTTONS)
        wrong = [(x, y) for y in range(0, 600, 2) for x in range(0, 800, 2)
                 if not panel(x, y) and coloring.pixel(*place.screen(x, y)) != expected.pixel(x, y)]
        e2e.check(not wrong, "coloring screen differs at %d points, first %s" % (len(wrong), wrong[:3]))

        # A click on the outline pixel beside an area does nothing; one on the area's first pixel
        # fills it. A pointer mapped one pixel off either way fails one of the two.
        for key, (ax, ay, _, (ox, oy)) in sorted(edge_pairs(page).items()):
            before = display.settled_screenshot()
            click_picture(display, place, 70 + ox, 70 + oy)
            time.sleep(0.4)
            after = display.settled_screenshot()
            e2e.check(after.data == before.data, "a click on the outline at (%d, %d) changed the screen" % (ox, oy))
            click_picture(display, place, 70 + ax, 70 + ay)
            filled = display.settled_screenshot(timeout=20)
            shown = filled.pixel(*place.screen(70 + ax, 70 + ay))
            e2e.check(shown != BLANK, "a click on (%d, %d), the area %s its outline, did not fill it" % (ax, ay, key))
        filled.save_png(os.path.join(shots, "desktop_screen-%s-filled.png" % size))

        display.key(window, "alt+F4")
        time.sleep(0.5)
        display.key(window, "Return")
        code, _, err = program.wait(30)
        e2e.check(code == 0, "exit code %d: %s" % (code, err[-500:]))
        time.sleep(0.3)
        e2e.check(not display.has_window(WINDOW), "the window is still shown")
        back = display.screenshot()
        e2e.check(back.data == desktop.data, "the desktop did not come back as it was")
        print("%s: picture %dx%d at (%d, %d), scale %.2f; clicks on the right pixels; desktop restored"
              % (size, place.width, place.height, place.left, place.top, place.scale))
    finally:
        if program:
            program.kill()
        display.close()


if __name__ == "__main__":
    e2e.run_scenario(main)
