"""Keys mode from tintamo.ini: the focus ring shows on the picture, Tab takes it to the colours
(the page shown again where it was), and a colour chosen and an area filled with keys alone end up in the page file, ring-free.

Usage: access_keys.py BUILD_DIR native|wine
"""

import os
import time

import e2e
import screens

WINDOW = "^Tintamo"
RING = (255, 214, 0)
COLOR_0 = (12, 84, 45, 45)  # colour button 2008
CHOSEN = 32                 # palette page 2001, colour button 2011: 28 + 3 + 1


def ring_pixels(shot, x, y, w, h):
    return sum(shot.pixel(px, py) == RING for py in range(y, y + h) for px in range(x, x + w))


def main(build, kind):
    if kind == "wine":
        e2e.prepare_wine(build)
    display = e2e.Display()
    folder = e2e.working_folder(build)
    with open(os.path.join(folder, "tintamo.ini"), "w") as ini:
        ini.write("[Access]\r\nMode=keys\r\n")
    page_file = os.path.join(folder, "compgam.tn7")
    shown_page = screens.page_image(page_file)
    _, _, _, palette, fresh = e2e.read_bmp_indices(page_file)
    outline = sum(palette[i] == b"\0\0\0" for i in fresh)
    program = e2e.Program(display, build, kind, folder)
    try:
        window = display.wait_window(WINDOW)
        display.settled_screenshot()
        display.key(window, "Return")
        shot = e2e.wait_screen(display, lambda s: ring_pixels(s, 70, 70, 660, 460) > 0,
                               "the focus ring on the picture")
        e2e.check(ring_pixels(shot, *COLOR_0) == 0, "a ring on the first colour before Tab")

        display.key(window, "Tab")
        shot = e2e.wait_screen(display, lambda s: ring_pixels(s, *COLOR_0) > 0, "the ring on the first colour")
        e2e.check(ring_pixels(shot, 70, 70, 660, 460) == 0, "the ring stayed on the picture after Tab")
        bad = shot.differences(shown_page, 70, 70)
        e2e.check(not bad, "where the ring was, %d pixels are not the page's, first %s" % (len(bad), bad[:3]))
        for key in ("Down", "Down", "Down", "Return", "Tab", "Tab"):
            display.key(window, key)
            time.sleep(0.3)
        e2e.wait_screen(display, lambda s: ring_pixels(s, 70, 70, 660, 460) > 0, "the ring back on the picture")
        display.key(window, "Return")
        time.sleep(0.5)
        display.settled_screenshot(timeout=15, quiet=0.6)
        display.key(window, "q")
        time.sleep(0.5)
        display.settled_screenshot()
        display.key(window, "Return")
        code, _, err = program.wait(30)
        e2e.check(code == 0, "exit code %d: %s" % (code, err[-500:]))
    finally:
        program.kill()
        display.close()

    stored = e2e.read_bmp_indices(page_file)[4]
    filled = stored.count(CHOSEN)
    e2e.check(filled > 0, "the page file holds no pixel of colour %d" % CHOSEN)
    e2e.check(set(stored) == {0, 225, CHOSEN}, "the page file holds colours %s" % sorted(set(stored)))
    e2e.check(stored.count(0) == outline, "the outline has %d pixels, not %d" % (stored.count(0), outline))
    print("access keys (%s): ring shown, %d pixels filled in colour %d by keys alone" % (kind, filled, CHOSEN))


if __name__ == "__main__":
    e2e.run_scenario(main)
