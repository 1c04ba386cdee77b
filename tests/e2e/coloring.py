"""A child colours a page: palette page 5, colour button 12, a click inside an area; Alt+C and
Alt+Q do nothing; clear; Down and Up keep the colouring; q and the keypad's Enter store it and
end. The native run also records the sound.

Usage: coloring.py BUILD_DIR native|wine
"""

import os
import time

import e2e
import screens

WINDOW = "^Tintamo"
PALETTE_5 = (561, 34)      # palette-page button 2005
COLOR_12 = (187, 565)      # colour button 2020: colour 5 * 28 + 12 + 1 = 153
COLOR_153 = (97, 118, 163)
BLANK = (239, 239, 239)


def area_of(page, x, y):
    """The pixels reached from (x, y) in steps up, down, left and right over non-outline pixels."""
    seen, todo = {(x, y)}, [(x, y)]
    while todo:
        px, py = todo.pop()
        for nx, ny in ((px + 1, py), (px - 1, py), (px, py + 1), (px, py - 1)):
            if 0 <= nx < page.width and 0 <= ny < page.height and (nx, ny) not in seen \
                    and page.pixel(nx, ny) != (0, 0, 0):
                seen.add((nx, ny))
                todo.append((nx, ny))
    return seen


def biggest_area(page):
    """A point inside a large area of the page, and that area."""
    best = None
    for y in range(20, page.height, 60):
        for x in range(20, page.width, 60):
            if page.pixel(x, y) == BLANK and not (best and (x, y) in best[1]):
                area = area_of(page, x, y)
                if not best or len(area) > len(best[1]):
                    best = ((x, y), area)
    return best


def check_area(shot, area, color, what):
    wrong = [(x, y) for x, y in area if shot.pixel(x + 70, y + 70) != color]
    e2e.check(not wrong, "%s: %d of %d pixels of the area are not %s, first %s"
              % (what, len(wrong), len(area), color, wrong[:3]))


def fill_biggest_area(display, page):
    """Palette page 5, colour button 12 and a click in the biggest area of the page shown (an
    Image): the area and the screen, the area checked to be in colour 153 once the fill has settled."""
    (px, py), area = biggest_area(page)
    display.click(*PALETTE_5)
    display.click(*COLOR_12)
    display.click(px + 70, py + 70)
    time.sleep(0.3)
    filled = display.settled_screenshot(timeout=15, quiet=0.6)
    check_area(filled, area, COLOR_153, "after the fill")
    return area, filled


def main(build, kind):
    if kind == "wine":
        e2e.need("wine")
        e2e.prepare_wine(build)
    shots = e2e.shots_folder(build, "coloring", kind)
    display = e2e.Display()
    workdir = e2e.working_folder(build)
    os.remove(os.path.join(workdir, "kroma7.mid"))  # effects only, so that the sound is theirs
    page0_file = os.path.join(workdir, "compgam.tn7")
    page = screens.page_image(page0_file)
    (px, py), area = biggest_area(page)
    audio = os.path.join(workdir, "audio.raw")
    env = {"SDL_AUDIODRIVER": "disk", "SDL_DISKAUDIOFILE": audio} if kind == "native" else {}
    program = None
    try:
        program = e2e.Program(display, build, kind, workdir, env)
        window = display.wait_window(WINDOW)
        display.settled_screenshot()
        x, y, w, h = screens.START_BUTTON
        display.click(x + w // 2, y + h // 2)
        display.settled_screenshot()

        display.click(*PALETTE_5)
        display.click(*COLOR_12)
        display.click(px + 70, py + 70)
        time.sleep(0.3)
        filled = display.settled_screenshot(timeout=15, quiet=0.6)
        filled.save_png(os.path.join(shots, "coloring-%s-1-filled.png" % kind))
        check_area(filled, area, COLOR_153, "after the fill")

        # Alt with a letter is a system key, not the letter's command.
        display.key(window, "alt+c")
        display.key(window, "alt+q")
        time.sleep(0.5)
        same = display.settled_screenshot(quiet=0.6)
        e2e.check(same.data == filled.data and program.proc.poll() is None,
                  "Alt+C or Alt+Q changed the coloring screen")

        display.key(window, "c")
        cleared = display.settled_screenshot(timeout=15, quiet=0.6)
        cleared.save_png(os.path.join(shots, "coloring-%s-2-cleared.png" % kind))
        bad = cleared.differences(page, 70, 70)
        e2e.check(not bad, "after the clear %d pixels are not the blank page, first %s" % (len(bad), bad[:3]))

        display.click(px + 70, py + 70)
        display.settled_screenshot(timeout=15, quiet=0.6)
        display.key(window, "Next")
        display.settled_screenshot()
        display.key(window, "Prior")
        back = display.settled_screenshot()
        back.save_png(os.path.join(shots, "coloring-%s-3-back.png" % kind))
        check_area(back, area, COLOR_153, "after Down and Up")

        display.key(window, "q")
        time.sleep(0.5)
        display.settled_screenshot()
        display.key(window, "KP_Enter")
        code, _, err = program.wait(30)
        e2e.check(code == 0, "exit code %d: %s" % (code, err[-500:]))

        with open(page0_file, "rb") as f:
            raw = f.read()
        e2e.check(len(raw) == 304678, "page 0 holds %d bytes" % len(raw))
        pixels = raw[1078:]
        wrong = [(x, y) for x, y in area if pixels[660 * (459 - y) + x] != 153]
        e2e.check(not wrong, "the page file holds %d pixels of the area not in colour 153" % len(wrong))

        if kind == "native":
            loud = sum(peak > e2e.LOUD for peak in e2e.audio_peaks(audio))
            e2e.check(loud >= 40, "only %d loud 10 ms stretches in the recorded sound" % loud)
            print("sound: %d loud 10 ms stretches recorded" % loud)
        print("coloring (%s): fill, clear, page turns and the stored page as expected" % kind)
    finally:
        if program:
            program.kill()
        display.close()


if __name__ == "__main__":
    e2e.run_scenario(main)
