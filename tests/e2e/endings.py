"""Ends other than Quit on the coloring screen, after a fill: natively SIGTERM, SIGINT, the X
connection killed and the window destroyed by another client; under Wine a Windows log-off
(wineboot --end-session). Each stores the fill and ends the program with 0, natively within one
second and without the ending screen. The same end also comes while a box of a page turn is up:
natively the page left cannot be written (a file-size limit), under Wine the next page is missing.
Natively also on a slow disk (a preloaded library delays every flush and rename): SIGTERM after a
fill and during one stores the whole fill, however long the store takes; a flush that never ends
ends the run with a non-zero status and the old page whole, and the next start removes the
temporary file of the cut store.

Usage: endings.py BUILD_DIR native|wine
"""

import collections
import os
import resource
import signal
import struct
import subprocess
import time

import e2e

WINDOW = "^Tintamo"
PAGE = "compgam.tn7"
PAGE_X, PAGE_Y = 70, 70
START_COLOUR = 29  # the fill colour before any is chosen
NATIVE_ENDS = ["SIGTERM", "SIGINT", "windowkill", "windowclose"]


def blank_spot(path):
    """A blank pixel of the page file near the middle of the picture."""
    width, height, bits, _, indices = e2e.read_bmp_indices(path)
    blank = 1 if bits == 1 else 225
    for dy in range(0, height // 2):
        for y in (height // 2 - dy, height // 2 + dy):
            for x in range(width // 4, 3 * width // 4):
                if indices[y * width + x] == blank:
                    return x, y
    raise AssertionError("no blank pixel in %s" % path)


def stored(path, x, y):
    """The colour number and the blank flag that the page file holds at (x, y)."""
    width, _, bits, _, indices = e2e.read_bmp_indices(path)
    e2e.check(bits == 8, "%s was not stored (still %d bits per pixel)" % (PAGE, bits))
    with open(path, "rb") as f:
        flag = struct.unpack_from("<H", f.read(8), 6)[0]
    return indices[y * width + x], flag


def largest_area(path):
    """The positions of the largest blank area of the page file, and one of them to click."""
    width, height, bits, _, indices = e2e.read_bmp_indices(path)
    blank = 1 if bits == 1 else 225
    seen = bytearray(width * height)
    best = []
    for start in range(width * height):
        if seen[start] or indices[start] != blank:
            continue
        area, queue = [], collections.deque([start])
        seen[start] = 1
        while queue:
            at = queue.popleft()
            area.append(at)
            x, y = at % width, at // width
            for nx, ny in ((x, y - 1), (x, y + 1), (x - 1, y), (x + 1, y)):
                if 0 <= nx < width and 0 <= ny < height and not seen[ny * width + nx] and indices[ny * width + nx] == blank:
                    seen[ny * width + nx] = 1
                    queue.append(ny * width + nx)
        if len(area) > len(best):
            best = area
    spot = best[len(best) // 2]
    return best, (spot % width, spot // width)


# The fill's colour (29) on the screen.
START_RGB = (32, 32, 34)
SLOW_DISK = [
    # what, ms per flush and rename, SIGTERM during the fill, exit code
    ("after a fill, 2 s a flush", 2000, False, 0),
    ("during a fill, 300 ms a flush", 300, True, 0),
    ("a flush that hangs", 600000, False, 1),
]


def filled_on_screen(shot):
    page = shot.crop(PAGE_X, PAGE_Y, 660, 460).data
    return sum(page[i:i + 3] == bytes(START_RGB) for i in range(0, len(page), 3))


def end_on_a_slow_disk(display, build, what, delay_ms, during, expected_code):
    folder = e2e.working_folder(build)
    page = os.path.join(folder, PAGE)
    area, (x, y) = largest_area(page)
    with open(page, "rb") as f:
        unstored = f.read()
    slow = {"LD_PRELOAD": os.path.join(build, "slow_disk.so"), "SLOW_DISK_MS": str(delay_ms)}
    program = e2e.Program(display, build, "native", folder, extra_env=slow)
    try:
        window = display.wait_window(WINDOW, timeout=60)
        time.sleep(1.0)
        display.key(window, "Return")
        display.settled_screenshot(timeout=15)
        display.xdotool("mousemove", 0, 0)
        display.click(PAGE_X + x, PAGE_Y + y)
        if during:
            deadline = time.time() + 10
            shown = 0
            while time.time() < deadline and not 0 < shown < len(area) // 2:
                shown = filled_on_screen(display.screenshot())
        else:
            shown = filled_on_screen(display.settled_screenshot(timeout=15))
        started = time.time()
        os.kill(program.proc.pid, signal.SIGTERM)
        code, _, err = program.wait(timeout=60)
        took = time.time() - started
    finally:
        program.kill()
    if during:
        e2e.check(0 < shown < len(area), "%s: SIGTERM came with %d pixels of %d on the screen" % (what, shown, len(area)))
    e2e.check(code == expected_code, "%s: exit code %s" % (what, code))
    if expected_code:
        with open(page, "rb") as f:
            e2e.check(f.read() == unstored, "%s: the old page is not whole" % what)
        e2e.check("progress" in err, "%s: nothing said on stderr: %r" % (what, err))
        # The cut store's temporary file goes at the next start.
        e2e.check(os.path.exists(page + ".tmp"), "%s: no temporary file of the cut store" % what)
        again = e2e.Program(display, build, "native", folder)
        try:
            display.wait_window(WINDOW, timeout=60)
            e2e.check(not os.path.exists(page + ".tmp"), "%s: the cut store's temporary file stayed" % what)
        finally:
            again.kill()
    else:
        width, _, bits, _, indices = e2e.read_bmp_indices(page)
        e2e.check(bits == 8, "%s: the page was not stored" % what)
        unfilled = sum(indices[at] != START_COLOUR for at in area)
        e2e.check(unfilled == 0, "%s: %d of the fill's %d pixels are not stored" % (what, unfilled, len(area)))
        e2e.check(not any(name.startswith(PAGE + ".") for name in os.listdir(folder)),
                  "%s: a temporary page file stayed" % what)
    print("native, slow disk, %s: exit %s after %.2f s" % (what, code, took))


def limit_file_size():
    """Below an 8-bit page, above everything else the program writes."""
    resource.setrlimit(resource.RLIMIT_FSIZE, (100000, resource.RLIM_INFINITY))


def end_after_a_fill(display, build, kind, how, under_box=False):
    folder = e2e.working_folder(build)
    page = os.path.join(folder, PAGE)
    x, y = blank_spot(page)
    with open(page, "rb") as f:
        unstored = f.read()
    limit = None
    if under_box and kind == "native":
        limit = limit_file_size
    elif under_box:
        os.remove(os.path.join(folder, "dollhous.tn7"))
    program = e2e.Program(display, build, kind, folder, preexec=limit)
    try:
        window = display.wait_window(WINDOW, timeout=60)
        time.sleep(1.0)
        display.key(window, "Return")
        display.settled_screenshot(timeout=15)
        display.xdotool("mousemove", 0, 0)  # a move with --sync waits for a motion to see
        display.click(PAGE_X + x, PAGE_Y + y)
        display.settled_screenshot(timeout=15)
        if under_box:
            display.key(window, "Next")
            e2e.wait_screen(display, e2e.message_box_shown, "the box of the page turn")
            how_seen = "%s under a box" % how
        else:
            how_seen = how
        started = time.time()
        if how in ("windowkill", "windowclose"):
            display.xdotool(how, window)
        elif how == "end-session":
            env = dict(display.env, WINEPREFIX=e2e.wine_prefix(build), WINEDEBUG="-all")
            subprocess.run(["wineboot", "--end-session"], env=env, timeout=60, check=True)
        else:
            os.kill(program.proc.pid, getattr(signal, how))
        code, _, err = program.wait(timeout=20)
        took = time.time() - started
    finally:
        program.kill()
    # After WM_ENDSESSION the system may end the process at any time; Wine's end of session
    # kills it if it is still there. The page must be stored by then either way.
    how = how_seen
    ended = (0, -signal.SIGKILL) if how.startswith("end-session") else (0,)
    e2e.check(code in ended, "exit code %s after %s" % (code, how))
    if kind == "native":
        e2e.check(took <= 1.0, "%s: the program took %.2f s to end" % (how, took))
        e2e.check(err.count("\n") <= 1, "%s: stderr says more than the one line of its own:\n%s" % (how, err))
    if limit:
        with open(page, "rb") as f:
            e2e.check(f.read() == unstored, "%s: the page that could not be written changed" % how)
    else:
        colour, flag = stored(page, x, y)
        e2e.check(colour == START_COLOUR, "%s: the fill at (%d, %d) is stored as %d" % (how, x, y, colour))
        e2e.check(flag == 0, "%s: the coloured page is stored with blank flag %d" % (how, flag))
    e2e.check(not any(name.startswith(PAGE + ".") for name in os.listdir(folder)),
              "%s: a temporary page file stayed" % how)
    print("%s %s: exit %s after %.2f s, %s" % (kind, how, code, took, "page left whole" if limit else "fill stored"))


def main(build, kind):
    if kind == "wine":
        e2e.prepare_wine(build)
    display = e2e.Display()
    try:
        ends = NATIVE_ENDS if kind == "native" else ["end-session"]
        for how in ends:
            end_after_a_fill(display, build, kind, how)
        end_after_a_fill(display, build, kind, ends[0], under_box=True)
        if kind == "native":
            for case in SLOW_DISK:
                end_on_a_slow_disk(display, build, *case)
    finally:
        display.close()


if __name__ == "__main__":
    e2e.run_scenario(main)
