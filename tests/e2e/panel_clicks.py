"""Clicks on the panel's owner-drawn buttons as a child gives them: double-clicks on a palette page
and on a colour, then a single click followed at once by keys, with the pointer kept still.
Wine 8 gives the focus back to the main window after such a click only now and then (the pointer
move that ends the capture comes from X); Windows and the native program always do, so the Space
check is made on the native program only.

Usage: panel_clicks.py BUILD_DIR native|wine
"""

import os
import re
import time

import e2e
import screens

WINDOW = "^Tintamo"
TITLE = (330, 561, 140, 10)


def centre(button):
    x, y, w, h = button
    return x + w // 2, y + h // 2


def log_lines(folder):
    with open(os.path.join(folder, "log.txt"), errors="replace") as log:
        return [line.split(":", 1)[-1].strip() for line in log]


def choices(lines):
    """(page offset, colour) of every colour choice and page choice logged, checked for range."""
    chosen = []
    for line in lines:
        m = re.match(r"FillColor (-?\d+) = \(WParam (-?\d+) .*PaletteInUse (-?\d+)$", line)
        if m:
            colour, button, offset = map(int, m.groups())
            e2e.check(1 <= colour <= 224 and 2008 <= button <= 2035 and offset in range(0, 197, 28),
                      "a colour choice out of range: " + line)
            chosen.append(("colour", colour))
        m = re.match(r"PaletteInUse (-?\d+)$", line)
        if m:
            e2e.check(int(m.group(1)) in range(0, 197, 28), "a page offset out of range: " + line)
    return chosen


def double_click(display, button):
    display.xdotool("mousemove", "--sync", *centre(button))
    time.sleep(0.1)
    display.xdotool("click", "--repeat", 2, "--delay", 80, 1)
    time.sleep(0.8)


def main(build, kind):
    if kind == "wine":
        e2e.prepare_wine(build)
    display = e2e.Display()
    folder = e2e.working_folder(build)
    program = e2e.Program(display, build, kind, folder, {"TINTAMO_LOG": "1"})
    try:
        window = display.wait_window(WINDOW)
        display.settled_screenshot()
        display.click(*centre(screens.START_BUTTON))
        display.settled_screenshot(timeout=15)

        double_click(display, screens.PALETTE_BUTTONS[5])
        double_click(display, screens.COLOR_BUTTONS[12])
        colours = [c for _, c in choices(log_lines(folder))]
        e2e.check(colours == [153, 153], "colours chosen by a double-click on button 12 of page 5: %s" % colours)
        shot = display.settled_screenshot()
        e2e.check(shot.pixel(*centre(screens.PALETTE_BUTTONS[5])) != shot.pixel(*centre(screens.PALETTE_BUTTONS[4])),
                  "page 5 is not highlighted after its double-click")

        display.click(*centre(screens.COLOR_BUTTONS[3]))
        time.sleep(0.8)
        title = display.settled_screenshot().crop(*TITLE)
        display.key(window, "space")
        display.key(window, "Next")
        time.sleep(1.5)
        colours = [c for _, c in choices(log_lines(folder))]
        e2e.check(colours[:3] == [153, 153, 144], "colours chosen: %s" % colours)
        if kind == "native":
            e2e.check(colours == [153, 153, 144], "Space after a colour click chose again: %s" % colours)
        e2e.check(display.settled_screenshot().crop(*TITLE).data != title.data,
                  "Page Down right after a colour click did not turn the page")
    finally:
        program.kill()
        display.close()


if __name__ == "__main__":
    e2e.run_scenario(main)
