"""Peak RSS of the native program (/usr/bin/time -v) once STEPS fills and clears have been made on
each of the six pages, under a private Xvfb of 800x600: the memory the undo steps take.

  measure_undo.py BUILD [STEPS] [SEED]

Every tenth step is a clear (the largest step: every coloured pixel of the page), never the last;
the others are a colour button and a click on a random pixel of the page that is not outline. Each action waits
for the screen to settle, so no click falls into a running fill. The same seed gives the same
actions, so two builds can be compared; run it for each and compare the figures it prints.
Runs with Debian's /usr/bin/python3; reuses the e2e display helper."""
import os
import random
import re
import subprocess
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "e2e"))
import e2e  # noqa: E402

PAGES = ["compgam.tn7", "dollhous.tn7", "farmset.tn7", "stuffed.tn7", "tricycle.tn7", "buy_me7.tn7"]
PICTURE_X, PICTURE_Y = 70, 70
# The colour buttons of the first palette page: down the left edge and along the bottom.
COLOR_BUTTONS = [(34, 106 + 51 * i) for i in range(10)] + [(84, 565), (136, 565), (187, 565), (238, 565)]


def paintable_pixels(path):
    """Picture positions of the page file that are not outline."""
    width, height, _, _, indices = e2e.read_bmp_indices(path)
    return [(i % width, i // width) for i, colour in enumerate(indices) if colour != 0]


def picture(shot):
    return shot.crop(PICTURE_X, PICTURE_Y, 660, 460).data


def main():
    build = os.path.abspath(sys.argv[1])
    steps = int(sys.argv[2]) if len(sys.argv) > 2 else 50
    rng = random.Random(int(sys.argv[3]) if len(sys.argv) > 3 else 24)
    display = e2e.Display(800, 600)
    work = e2e.working_folder(build, "tintamo-undo-")
    paintable = [paintable_pixels(os.path.join(work, name)) for name in PAGES]
    env = dict(display.env, SDL_AUDIODRIVER="dummy")
    proc = e2e.process_tree.start(["/usr/bin/time", "-v", os.path.join(build, "tintamo")], cwd=work, env=env,
                                  stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)
    try:
        window = display.wait_window("^Tintamo", 60)
        display.settled_screenshot(timeout=20)
        display.key(window, "Return")
        display.settled_screenshot(timeout=20)
        made = 0
        for page in range(6):
            shown = fresh = picture(display.settled_screenshot(timeout=10, quiet=0.3))
            for step in range(steps):
                if step % 10 == 4:
                    display.key(window, "c")
                else:
                    display.click(*rng.choice(COLOR_BUTTONS))
                    x, y = rng.choice(paintable[page])
                    display.click(PICTURE_X + x, PICTURE_Y + y)
                now = picture(display.settled_screenshot(timeout=10, quiet=0.3))
                made += now != shown
                shown = now
            if page == 5:
                # The last page's steps all taken back bring the fresh page again.
                for _ in range(steps):
                    display.key(window, "BackSpace")
                back = picture(display.settled_screenshot(timeout=10, quiet=0.5))
                print("the last page undone to its fresh state: %s" % (back == fresh))
            display.key(window, "Down")
        print("steps that changed the page: %d of %d" % (made, 6 * steps))
        display.key(window, "q")
        display.settled_screenshot(timeout=20)
        display.key(window, "Return")  # the ending screen
        _, err = proc.communicate(timeout=60)
    except Exception:
        proc.kill()
        print(proc.communicate()[1], file=sys.stderr)
        raise
    finally:
        display.close()
    peak = re.search(r"Maximum resident set size \(kbytes\): (\d+)", err)
    if not peak:
        sys.exit("no figure from /usr/bin/time:\n" + err)
    print("peak RSS %s KB after %d steps on each of the six pages" % (peak.group(1), steps))


if __name__ == "__main__":
    main()
