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

# Text may be set by each platform's own font engine: the screens agree outside it.
TEXT_AREAS = {
    "dialogs-2-about": [(220, 120 + 96, 360, 172)],  # the About dialog's lines of text
}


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
        e2e.check(not bad, "%s: the builds differ at %d pixels, first %s"
                  % (os.path.basename(native), len(bad), bad[:5]))
    print("%s: %d screens identical in both builds" % (scenario, len(natives)))


if __name__ == "__main__":
    e2e.run_scenario(main)
