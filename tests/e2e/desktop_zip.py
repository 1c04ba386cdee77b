"""The Windows zip as a parent uses it: unpacked into a folder of its own (a space in its name),
tintamo.exe started there under Wine; the pages are read from and written back into that folder.

Usage: desktop_zip.py BUILD_DIR
"""

import atexit
import os
import shutil
import subprocess
import sys
import tempfile
import time
import zipfile

import e2e
import screens

WINDOW = "^Tintamo"
CONTENTS = {"tintamo.exe", "README.txt", "compgam.tn7", "dollhous.tn7", "farmset.tn7", "stuffed.tn7",
            "tricycle.tn7", "buy_me7.tn7", "kroma7.mid", "tintamo.ini"}


def main(build):
    archive = os.path.join(build, "tintamo-windows.zip")
    if not os.path.exists(archive):
        print("skipped: no tintamo-windows.zip (the build was made without tintamo.exe)")
        sys.exit(e2e.SKIP)
    e2e.need("wine")
    with zipfile.ZipFile(archive) as z:
        names = {n for n in z.namelist() if not n.endswith("/")}
        e2e.check(names == {"Tintamo/" + n for n in CONTENTS}, "the zip holds %s" % sorted(names))
        readme = z.read("Tintamo/README.txt").decode()
        e2e.check("tintamo.exe" in readme and "folder" in readme, "the read-me says nothing of use")
        parent = tempfile.mkdtemp(prefix="tintamo zip ")
        atexit.register(shutil.rmtree, parent, True)
        z.extractall(parent)
    folder = os.path.join(parent, "Tintamo")
    for name in CONTENTS - {"tintamo.exe", "README.txt"}:
        with open(os.path.join(folder, name), "rb") as a, open(os.path.join(build, "play", name), "rb") as b:
            e2e.check(a.read() == b.read(), "%s in the zip differs from the build's" % name)

    e2e.prepare_wine(build)
    display = e2e.Display()
    env = dict(display.env, WINEPREFIX=e2e.wine_prefix(build), WINEDEBUG="-all",
               WINEDLLOVERRIDES="mscoree,mshtml=")
    shots = e2e.shots_folder(build)
    program = e2e.process_tree.start(["wine", "tintamo.exe"], cwd=folder, env=env, stdout=subprocess.PIPE,
                                     stderr=subprocess.PIPE)
    try:
        window = display.wait_window(WINDOW, 60)
        intro = display.settled_screenshot()
        intro.save_png(os.path.join(shots, "desktop_zip-intro.png"))
        x, y, w, h = screens.START_BUTTON
        bad = intro.differences(screens.intro_screen(build).crop(x, y, w, h), x, y)
        e2e.check(not bad, "the intro's Start button differs at %d pixels" % len(bad))
        display.click(x + w // 2, y + h // 2)
        time.sleep(0.5)
        page0 = os.path.join(folder, "compgam.tn7")
        coloring = display.settled_screenshot()
        coloring.save_png(os.path.join(shots, "desktop_zip-coloring.png"))
        expected = screens.coloring_screen(build, page0, 0)
        bad = coloring.differences(expected, mask=screens.in_rects(screens.PANEL_BUTTONS))
        e2e.check(not bad, "the coloring screen differs at %d pixels, first %s" % (len(bad), bad[:3]))
        display.key(window, "alt+F4")
        time.sleep(0.5)
        display.key(window, "Return")
        try:
            program.wait(60)
        except subprocess.TimeoutExpired:
            raise AssertionError("tintamo.exe did not end")
        e2e.check(program.returncode == 0, "exit code %d" % program.returncode)
        size = os.path.getsize(page0)
        e2e.check(size == 304678, "the page in the zip's folder holds %d bytes, not the stored page" % size)
        print("zip: unpacked into %r, runs there under Wine and keeps its pages there" % folder)
    finally:
        e2e.process_tree.end(program)
        display.close()


if __name__ == "__main__":
    e2e.run_scenario(main)
