"""Scan mode from tintamo.ini with a mouse button as the switch: a click anywhere starts, and a
click anywhere answers the Info box as Enter does: on its background, on its About button (only
the switch: About does not open) and on the coloring screen beside it; a click on the ending
screen ends the run. None of the clicks colours the page.

Usage: access_scan.py BUILD_DIR native|wine
"""

import os
import time

import e2e

WINDOW = "^Tintamo"
BOX = (220, 120, 360, 360)  # the Info box, centred on the screen
ABOUT = (400, 214)          # on its About button
BACKGROUND = (240, 140)     # its corner, off every control
BESIDE = (100, 300)         # the picture left of the box


def box_differences(shot, coloring):
    x, y, w, h = BOX
    return shot.crop(x, y, w, h).differences(coloring.crop(x, y, w, h))


def main(build, kind):
    if kind == "wine":
        e2e.prepare_wine(build)
    shots = e2e.shots_folder(build, "access_scan", kind)
    display = e2e.Display()
    folder = e2e.working_folder(build)
    with open(os.path.join(folder, "tintamo.ini"), "w") as ini:
        ini.write("[Access]\r\nMode=scan\r\nScanSeconds=5\r\n")
    page_file = os.path.join(folder, "compgam.tn7")
    outline = e2e.read_bmp_indices(page_file)[4].count(0)
    program = e2e.Program(display, build, kind, folder)
    try:
        window = display.wait_window(WINDOW)
        intro = display.settled_screenshot()
        display.click(700, 60)
        coloring = display.changed_screenshot(intro)
        for n, (where, point) in enumerate((("on About", ABOUT), ("on the background", BACKGROUND),
                                            ("beside the box", BESIDE))):
            display.key(window, "i")
            info = e2e.wait_screen(display, lambda s: len(box_differences(s, coloring)) > 10000, "the Info box")
            info.save_png(os.path.join(shots, "access_scan-%s-%d-info.png" % (kind, n)))
            display.click(*point)
            shot = e2e.wait_screen(display, lambda s: not box_differences(s, coloring),
                                   "the Info box closed by a click %s" % where)
            shot.save_png(os.path.join(shots, "access_scan-%s-%d-closed.png" % (kind, n)))
        display.key(window, "q")
        time.sleep(0.5)
        display.settled_screenshot().save_png(os.path.join(shots, "access_scan-%s-ending.png" % kind))
        display.click(200, 200)
        code, _, err = program.wait(30)
        e2e.check(code == 0, "exit code %d: %s" % (code, err[-500:]))
    finally:
        program.kill()
        display.close()

    stored = e2e.read_bmp_indices(page_file)[4]
    e2e.check(set(stored) == {0, 225} and stored.count(0) == outline,
              "a click coloured the page: colours %s" % sorted(set(stored)))
    print("access scan (%s): Info closed by clicks on About, its background and beside it; the ending by a click"
          % kind)


if __name__ == "__main__":
    e2e.run_scenario(main)
