"""The two builds show the same pixels after the same steps.

Usage: same_pixels.py BUILD_DIR SCENARIO — compares e2e-shots/SCENARIO-native-*.png with the
matching SCENARIO-wine-*.png written by the scenario's runs.
"""

import glob
import os
import subprocess
import sys

import e2e
import screens

# Lines each platform's font engine shades in its own way: the About box's 12-point bold title and
# last line (anti-aliased) and its two lines in the system font. The screens agree outside them;
# the bold lines must still be as wide and nearly as dark in both builds.
ABOUT = "dialogs-2-about"
ABOUT_BOLD_LINES = {"title": 120 + 96, "last line": 120 + 250}  # tops of controls 2501 and 2509
ABOUT_SYSTEM_FONT_LINES = [120 + 116, 120 + 154]  # 2502 and 2503
ABOUT_LINE = (230, 340, 18)  # the text frame's inside: left, width; a line's height
TEXT_AREAS = {
    ABOUT: [(220, top, 360, ABOUT_LINE[2]) for top in list(ABOUT_BOLD_LINES.values()) + ABOUT_SYSTEM_FONT_LINES],
}
INK_SHARE = 0.75  # of the darker build's ink pixels the other must have: regular against bold has half


def ink(image, top):
    """Width of the line's ink and how many of its pixels are darker than mid grey."""
    left, width, height = ABOUT_LINE
    dark = [x for y in range(top, top + height) for x in range(left, left + width)
            if sum(image.pixel(x, y)) < 3 * 128]
    return (max(dark) - min(dark) + 1 if dark else 0), len(dark)


def same_ink(a, b, name):
    for what, top in ABOUT_BOLD_LINES.items():
        (wa, na), (wb, nb) = ink(a, top), ink(b, top)
        e2e.check(abs(wa - wb) <= 2 and min(na, nb) >= INK_SHARE * max(na, nb),
                  "%s: the About box's %s is set differently in the builds: ink %d px wide with %d dark pixels "
                  "natively, %d px wide with %d under Windows" % (name, what, wa, na, wb, nb))


def load(path):
    ppm = subprocess.run(["convert", path, "ppm:-"], check=True, capture_output=True).stdout
    return e2e.read_ppm(ppm)


def main(build, scenario):
    shots = e2e.shots_folder(build)
    natives = sorted(glob.glob(os.path.join(shots, "%s-native-*.png" % scenario)))
    e2e.check(natives, "no screenshots of the native run of %s" % scenario)
    for native in natives:
        wine = native.replace("-native-", "-wine-")
        if not os.path.exists(wine):
            print("skipped: no Windows screenshot %s" % os.path.basename(wine))
            sys.exit(e2e.SKIP)
        a, b = load(native), load(wine)
        step = os.path.basename(native)[:-4].replace("-native-", "-")
        bad = a.differences(b, mask=screens.in_rects(TEXT_AREAS.get(step, [])))
        if step == ABOUT:
            same_ink(a, b, os.path.basename(native))
        e2e.check(not bad, "%s: the builds differ at %d pixels, first %s"
                  % (os.path.basename(native), len(bad), bad[:5]))
    print("%s: %d screens identical in both builds" % (scenario, len(natives)))


if __name__ == "__main__":
    e2e.run_scenario(main)
