"""tintamo-page and the program that runs on the same folder: an import is refused while the
program runs there and changes nothing; with --wait it waits, the program quits and stores its
own page, and then the import puts the new page and its title in. The next run shows the page
and the title on the strip. Native only: the tool sees the lock the native program holds.

Usage: page_tool_lock.py BUILD_DIR native
"""

import os
import subprocess
import sys
import time

import e2e
import process_tree
import screens

WINDOW = "^Tintamo"
PAGE = "compgam.tn7"
STRIP = (330, 561, 140, 10)
# A fish in a sea whose waves run to the drawing's edges.
FISH_SVG = """<svg xmlns="http://www.w3.org/2000/svg" width="400" height="300">
<path d="M 0 220 C 100 190 300 250 400 220" fill="none" stroke="black" stroke-width="4"/>
<path d="M 120 120 C 170 60 260 80 290 120 C 260 160 170 180 120 120 Z M 290 120 L 340 85 L 335 155 Z"
 fill="none" stroke="black" stroke-width="4"/>
<circle cx="160" cy="110" r="7" fill="none" stroke="black" stroke-width="2"/>
</svg>"""


def centre(button):
    x, y, w, h = button
    return x + w // 2, y + h // 2


def coloring_screen(display, folder):
    program = e2e.Program(display, build_dir, "native", folder)
    window = display.wait_window(WINDOW)
    display.settled_screenshot()
    display.click(*centre(screens.START_BUTTON))
    page = screens.coloring_screen(build_dir, os.path.join(folder, PAGE), 0)
    mask = screens.in_rects(screens.PANEL_BUTTONS + [STRIP])
    shot = e2e.wait_screen(display, lambda s: not s.differences(page, mask=mask), "the coloring screen did not show the page")
    return program, window, shot


def main(build, kind):
    global build_dir
    build_dir = build
    if kind != "native":
        print("skipped: the page tool runs beside the native program")
        sys.exit(e2e.SKIP)
    tool = os.path.join(build, "tools", "page", "tintamo-page")
    shots = e2e.shots_folder(build, "page_tool_lock", kind)
    display = e2e.Display()
    folder = e2e.working_folder(build)
    drawing = os.path.join(folder, "fish.svg")
    with open(drawing, "w") as f:
        f.write(FISH_SVG)
    page = os.path.join(folder, PAGE)
    program = waiting = None
    try:
        program, window, _ = coloring_screen(display, folder)
        with open(page, "rb") as f:
            before = f.read()

        refused = process_tree.run([tool, "import", "--title", "Fish", drawing, page], env=display.env,
                                 capture_output=True, text=True, timeout=60)
        e2e.check(refused.returncode == 3, "import while the program runs: exit code %d" % refused.returncode)
        said = refused.stderr.strip().splitlines()
        e2e.check(len(said) == 1 and "Tintamo is running" in said[0], "the refusal said %r" % refused.stderr)
        with open(page, "rb") as f:
            e2e.check(f.read() == before, "the refused import changed the page")
        e2e.check(not os.path.exists(page + ".title"), "the refused import left a title")

        waiting = process_tree.start([tool, "import", "--wait", "--title", "Fish", drawing, page], env=display.env,
                                   stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)
        time.sleep(1.5)
        e2e.check(waiting.poll() is None, "import --wait did not wait for the program")
        e2e.quit_program(display, window, program)
        out, err = waiting.communicate(timeout=60)
        e2e.check(waiting.returncode == 0, "import --wait: exit code %d: %s" % (waiting.returncode, err))
        e2e.check("waiting for Tintamo to end" in out, "import --wait said %r" % out)
        with open(page, "rb") as f:
            raw = f.read()
        e2e.check(raw[28] == 1, "after the wait the page holds %d-bit pixels, not the fresh page" % raw[28])

        program, window, shot = coloring_screen(display, folder)
        shot.save_png(os.path.join(shots, "page_tool_lock-%s-fish.png" % kind))
        band = screens.coloring_screen(build, page, 0).crop(*STRIP)
        strip = shot.crop(*STRIP)
        e2e.check(strip.data != band.data, "the strip shows the page's own title, not \"Fish\"")
        e2e.check(strip.pixel(0, 0) == band.pixel(0, 0) and strip.pixel(139, 9) == band.pixel(139, 9),
                  "the plate's paper is not the bands' paper")
        print("page tool lock (%s): refused while the program ran, put in after it ended, \"Fish\" on the strip" % kind)
    finally:
        if waiting:
            process_tree.end(waiting)
        if program:
            program.kill()
        display.close()


if __name__ == "__main__":
    e2e.run_scenario(main)
