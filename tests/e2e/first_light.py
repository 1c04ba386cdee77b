"""Launch → intro screen → Start → coloring screen → Alt+F4, as a user would, on one build.

Usage: first_light.py BUILD_DIR native|wine
Saves its screenshots as e2e-shots/first_light-KIND-*.png in the build folder.
"""

import os
import time

import e2e
import screens

WINDOW = "^Tintamo"


def main(build, kind):
    if kind == "wine":
        e2e.need("wine")
        e2e.check(os.path.exists(os.path.join(build, "win32", "tintamo.exe")), "no tintamo.exe")
        e2e.prepare_wine(build)
    shots = e2e.shots_folder(build, "first_light", kind)
    display = e2e.Display()
    workdir = e2e.working_folder(build)
    page0 = os.path.join(workdir, "compgam.tn7")
    first = second = None
    try:
        first = e2e.Program(display, build, kind, workdir)
        window = display.wait_window(WINDOW)

        intro = display.settled_screenshot()
        intro.save_png(os.path.join(shots, "first_light-%s-intro.png" % kind))
        expected = screens.intro_screen(build)
        for name, (x, y, w, h) in [("panel", (216, 120, 360, 360)),
                                   ("shadow", (576, 128, 8, 360)),
                                   ("bottom shadow", (224, 480, 352, 8)),
                                   ("Start button", screens.START_BUTTON)]:
            bad = intro.differences(expected.crop(x, y, w, h), x, y)
            e2e.check(not bad, "intro %s differs at %d pixels, first %s" % (name, len(bad), bad[:3]))

        # Another program's window over the first copy's corner, then a second copy: it brings
        # the first copy to the front, has no window of its own and ends with 0.
        # (Under Wine the other window is a Wine program's: Wine raises its own windows only over
        # each other, never over a window of another X client.)
        corner = (0, 0, 120, 120)
        if kind == "native":
            other = e2e.process_tree.start(["xclock", "-geometry", "%dx%d+0+0" % corner[2:]], env=display.env)
            display.xdotool("windowfocus", "--sync", display.wait_window("xclock"))
        else:
            other = e2e.process_tree.start(["wine", "notepad"], env=dict(display.env, **e2e.wine_env(build)))
            display.wait_window("Notepad")
        covered = display.settled_screenshot()
        e2e.check(covered.differences(expected.crop(*corner), 0, 0),
                  "the other window does not cover the first copy's corner")
        second = e2e.Program(display, build, kind, workdir)
        code, _, err = second.wait(60)
        e2e.check(code == 0, "second copy exited with %d: %s" % (code, err[-500:]))
        windows = display.xdotool("search", "--onlyvisible", "--name", WINDOW, check=False).split()
        e2e.check(len(windows) == 1, "expected one Tintamo window, found %d" % len(windows))
        raised = display.settled_screenshot()
        raised.save_png(os.path.join(shots, "first_light-%s-raised.png" % kind))
        bad = raised.differences(expected.crop(*corner), 0, 0)
        e2e.check(not bad, "the second copy did not bring the first to the front (%d pixels of the "
                  "corner are the other window's)" % len(bad))
        e2e.process_tree.end(other)

        x, y, w, h = screens.START_BUTTON
        display.click(x + w // 2, y + h // 2)
        time.sleep(0.5)
        coloring = display.settled_screenshot()
        coloring.save_png(os.path.join(shots, "first_light-%s-coloring.png" % kind))
        expected = screens.coloring_screen(build, page0, 0)
        bad = coloring.differences(expected, mask=screens.in_rects(screens.PANEL_BUTTONS))
        e2e.check(not bad, "coloring screen differs at %d pixels, first %s" % (len(bad), bad[:3]))

        display.key(window, "alt+F4")
        time.sleep(0.5)
        ending = display.settled_screenshot()
        ending.save_png(os.path.join(shots, "first_light-%s-ending.png" % kind))
        display.key(window, "Return")
        code, out, err = first.wait(30)
        e2e.check(code == 0, "exit code %d: %s" % (code, err[-500:]))
        if kind == "native":
            e2e.check(not err, "an ordinary run wrote to stderr: %s" % err[-500:])
        size = os.path.getsize(page0)
        e2e.check(size == 304678, "page 0 holds %d bytes, not the 8-bit page" % size)
        print("first light (%s): intro, second copy, coloring screen, close and a quiet stderr all as expected" % kind)
    finally:
        for p in (first, second):
            if p:
                p.kill()
        display.close()


if __name__ == "__main__":
    e2e.run_scenario(main)
