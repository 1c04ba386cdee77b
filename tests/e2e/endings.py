"""Ends other than Quit on the coloring screen, after a fill: natively SIGTERM, SIGINT, the X
connection killed and the window destroyed by another client; under Wine a Windows log-off
(wineboot --end-session). Each stores the fill and ends the program with 0, natively within one
second and without the ending screen. The same end also comes while a box of a page turn is up:
natively the page left cannot be written (a file-size limit), under Wine the next page is missing.

Usage: endings.py BUILD_DIR native|wine
"""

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
    finally:
        display.close()


if __name__ == "__main__":
    e2e.run_scenario(main)
