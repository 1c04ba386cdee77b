"""The program started in a French session (LANG=fr_FR.UTF-8; Wine takes the interface language
from it): the first page is missing, so a box comes at Start; it reads otherwise than the English
run's box, and the panel and the title strip behind it are the French pictures. Saves the
screenshots of both runs.

Usage: languages.py BUILD_DIR native|wine
"""

import os

import e2e
import screens

WINDOW = "^Tintamo"
# The box's text lies between its caption and its button.
BOX_TEXT = (230, 280, 340, 40)


def run(build, kind, locale, shots):
    """The box and the coloring screen behind it, as screenshots."""
    display = e2e.Display()
    folder = e2e.working_folder(build)
    os.remove(os.path.join(folder, "compgam.tn7"))
    program = e2e.Program(display, build, kind, folder, extra_env=e2e.locale_env(locale))
    try:
        display.wait_window(WINDOW)
        display.settled_screenshot()
        display.click(*screens.centre(screens.START_BUTTON))
        box = e2e.wait_screen(display, e2e.message_box_shown, "no message box")
        box.save_png(os.path.join(shots, "languages-%s-%s-box.png" % (kind, locale[:2])))
        display.xdotool("key", "Return")
        page1 = screens.coloring_screen(build, os.path.join(folder, "dollhous.tn7"), 1)
        panel = screens.in_rects(screens.PANEL_BUTTONS + [(330, 561, 140, 10)])
        shot = e2e.wait_screen(display, lambda s: not s.differences(page1, mask=panel), "the second page did not follow")
        shot.save_png(os.path.join(shots, "languages-%s-%s-page.png" % (kind, locale[:2])))
        return box, shot
    finally:
        program.kill()
        display.close()


def main(build, kind):
    if kind == "wine":
        e2e.prepare_wine(build)
    shots = e2e.shots_folder(build, "languages", kind)
    english_box, _ = run(build, kind, "en_US.UTF-8", shots)
    french_box, french = run(build, kind, "fr_FR.UTF-8", shots)
    x, y, w, h = BOX_TEXT
    e2e.check(french_box.crop(x, y, w, h).data != english_box.crop(x, y, w, h).data,
              "the box of the French run reads as the English one")
    assets = os.path.join(build, "assets")
    for (bx, by, _, _), name in zip(screens.TOOL_BUTTONS[:4], ("QuitBtn", "PrintBtn", "ClearBtn", "InfoBtn")):
        word = e2e.read_bmp(os.path.join(assets, "fr", name + ".bmp"))
        english = e2e.read_bmp(os.path.join(assets, name + ".bmp"))
        e2e.check(not french.differences(word, bx, by), "the %s button is not the French one" % name)
        e2e.check(french.differences(english, bx, by), "the %s button is the English one" % name)
    titles = e2e.read_bmp(os.path.join(assets, "fr", "Titles.bmp"))
    row = screens.TITLE_ROW[1]
    e2e.check(not french.differences(titles.crop(0, row * 10, 140, 10), 330, 561), "the title is not the French one")


if __name__ == "__main__":
    e2e.run_scenario(main)
