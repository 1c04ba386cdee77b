"""Fill and clear times of the native program and of tintamo.exe under Wine, on the same pages,
each under a private 800x600 Xvfb as the e2e tests run them.

  measure_fills.py BUILD OUT.json [native wine]

For each shipped page: a click in its largest area, then a clear (key c); then, in a second run,
the same on a page without outlines (the whole page is one area). A time runs from the click or
key to the moment the pixel the animation reaches last changes on the screen (pixel_wait).
The music is left out, as it plays in one build only at the rate of the machine's sound.

Runs with Debian's /usr/bin/python3; reuses the e2e display helper."""
import collections
import json
import os
import shutil
import subprocess
import struct
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "e2e"))
import e2e  # noqa: E402
import screens  # noqa: E402

PAGES = ["compgam.tn7", "dollhous.tn7", "farmset.tn7", "stuffed.tn7", "tricycle.tn7", "buy_me7.tn7"]
PAGE_W, PAGE_H = 660, 460
PAGE_X, PAGE_Y = 70, 70
BLANK = 225


def outline_mask(path):
    """True for each outline pixel of a page file, top row first."""
    width, height, bits, palette, indices = e2e.read_bmp_indices(path)
    if bits == 8:
        return [i == 0 for i in indices]
    return [palette[i] == b"\0\0\0" for i in indices]


def spread(outline, start):
    """The pixels reached from start (an index, top row first) through steps up, down, left and
    right over non-outline pixels, in the order a breadth-first fill reaches them."""
    seen = bytearray(PAGE_W * PAGE_H)
    seen[start] = 1
    order = collections.deque([start])
    reached = [start]
    while order:
        at = order.popleft()
        x, y = at % PAGE_W, at // PAGE_W
        for nx, ny in ((x, y - 1), (x, y + 1), (x - 1, y), (x + 1, y)):
            n = ny * PAGE_W + nx
            if 0 <= nx < PAGE_W and 0 <= ny < PAGE_H and not seen[n] and not outline[n]:
                seen[n] = 1
                order.append(n)
                reached.append(n)
    return reached


def largest_area(outline):
    """The page's largest area, in the order a fill from its first pixel reaches it."""
    done = bytearray(PAGE_W * PAGE_H)
    best = []
    for start in range(PAGE_W * PAGE_H):
        if done[start] or outline[start]:
            continue
        area = spread(outline, start)
        for n in area:
            done[n] = 1
        if len(area) > len(best):
            best = area
    return best


def last_cleared(area):
    """The area's pixel that the clear, a diamond from the page's centre, reaches last."""
    def distance(n):
        return abs(n % PAGE_W - PAGE_W // 2) + abs(n // PAGE_W - PAGE_H // 2)
    return max(area, key=distance)


def screen_point(n):
    return PAGE_X + n % PAGE_W, PAGE_Y + n // PAGE_W


def write_open_page(path):
    """An 8-bit page of blank pixels only, magic "T7"."""
    header_size, palette_size = 40, 256 * 4
    bits = bytes([BLANK]) * (PAGE_W * PAGE_H)
    off = 14 + header_size + palette_size
    with open(path, "wb") as f:
        f.write(b"T7" + struct.pack("<IHHI", off + len(bits), 0, 0, off))
        f.write(struct.pack("<IiiHHIIiiII", header_size, PAGE_W, PAGE_H, 1, 8, 0, len(bits), 0, 0, 256, 0))
        f.write(b"".join(struct.pack("<BBBB", i, i, i, 0) for i in range(256)))
        f.write(bits)


def timed(build, display, point, action):
    """Milliseconds from action() to the change of the screen pixel at point."""
    x, y = point
    waiter = e2e.process_tree.start([os.path.join(build, "tests", "bench", "pixel_wait"), str(x), str(y), "300000"],
                                    env=display.env, stdout=subprocess.PIPE, text=True)
    try:
        if waiter.stdout.readline().strip() != "ready":
            raise AssertionError("pixel_wait did not start")
        t = time.monotonic_ns()
        action()
        line = waiter.stdout.readline().split()
    finally:
        waiter.wait()
    if not line or line[0] != "changed":
        raise AssertionError("the pixel at %d,%d did not change" % point)
    display.settled_screenshot(timeout=300)
    return (int(line[1]) - t) / 1e6


def fill_timed(build, display, area):
    """A click on the area's first pixel, timed to the pixel the fill reaches last."""
    x, y = screen_point(area[0])
    display.xdotool("mousemove", "--sync", x, y)
    time.sleep(0.2)
    return timed(build, display, screen_point(area[-1]), lambda: display.xdotool("click", 1))


def clear_timed(build, display, window, area):
    display.xdotool("windowfocus", "--sync", window, check=False)
    return timed(build, display, screen_point(last_cleared(area)),
                 lambda: display.xdotool("key", "--clearmodifiers", "c"))


def start(display, build, kind, workdir):
    program = e2e.Program(display, build, kind, workdir)
    window = display.wait_window("^Tintamo")
    display.settled_screenshot(timeout=30)
    x, y, w, h = screens.START_BUTTON
    display.click(x + w // 2, y + h // 2)
    display.settled_screenshot(timeout=30)
    return program, window


def stop(display, program, window):
    display.key(window, "q")
    time.sleep(1)
    display.settled_screenshot()
    display.key(window, "Return")
    try:
        program.wait(60)
    finally:
        program.kill()


def measure(build, kind):
    results = {}
    display = e2e.Display()
    try:
        workdir = e2e.working_folder(build, "tintamo-bench-fill-")
        os.remove(os.path.join(workdir, "kroma7.mid"))
        program, window = start(display, build, kind, workdir)
        try:
            for number, name in enumerate(PAGES):
                area = largest_area(outline_mask(os.path.join(workdir, name)))
                results["fill_largest_%s" % name] = {"pixels": len(area),
                                                     "ms": fill_timed(build, display, area)}
                results["clear_%s" % name] = {"ms": clear_timed(build, display, window, area)}
                if number + 1 < len(PAGES):
                    display.key(window, "Next")
                    display.settled_screenshot(timeout=30)
        finally:
            stop(display, program, window)
        shutil.rmtree(workdir, True)

        workdir = e2e.working_folder(build, "tintamo-bench-fill-")
        os.remove(os.path.join(workdir, "kroma7.mid"))
        write_open_page(os.path.join(workdir, PAGES[0]))
        program, window = start(display, build, kind, workdir)
        try:
            area = spread([False] * (PAGE_W * PAGE_H), PAGE_H // 2 * PAGE_W + PAGE_W // 2)
            results["fill_whole_page"] = {"pixels": len(area), "ms": fill_timed(build, display, area)}
            results["clear_whole_page"] = {"ms": clear_timed(build, display, window, area)}
        finally:
            stop(display, program, window)
        shutil.rmtree(workdir, True)
    finally:
        display.close()
    return results


def main():
    build, out = os.path.abspath(sys.argv[1]), sys.argv[2]
    kinds = sys.argv[3:] or ["native", "wine"]
    results = {}
    for kind in kinds:
        if kind == "wine":
            e2e.prepare_wine(build)
        results[kind] = measure(build, kind)
        print(kind, json.dumps(results[kind]), flush=True)
    with open(out, "w") as f:
        json.dump(results, f, indent=1)


if __name__ == "__main__":
    main()
