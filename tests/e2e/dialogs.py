"""The dialogs as a user meets them: Info, About, Printing Options, the ending screen.

Usage: dialogs.py BUILD_DIR native|wine
"""

import os
import time

import e2e
import screens

WINDOW = "^Tintamo"
BOX = (220, 120)  # every 360 x 360 dialog is centred on the screen


def at(x, y, w, h):
    """The centre of a control placed at (x, y) of size w x h inside a dialog box."""
    return BOX[0] + x + w // 2, BOX[1] + y + h // 2


def main(build, kind):
    if kind == "wine":
        e2e.need("wine")
        e2e.prepare_wine(build)
    shots = e2e.shots_folder(build, "dialogs", kind)
    display = e2e.Display()
    workdir = e2e.working_folder(build)
    printer_file = os.path.join(workdir, "printer.dta")
    program = None

    def shot(name):
        time.sleep(0.3)
        image = display.settled_screenshot()
        image.save_png(os.path.join(shots, "dialogs-%s-%s.png" % (kind, name)))
        return image

    try:
        program = e2e.Program(display, build, kind, workdir, {"SDL_AUDIODRIVER": "dummy"})
        window = display.wait_window(WINDOW)
        display.settled_screenshot()
        x, y, w, h = screens.START_BUTTON
        display.click(x + w // 2, y + h // 2)
        coloring = display.settled_screenshot()
        with open(printer_file, "rb") as f:
            e2e.check(f.read() == b"\0\0\0\0", "Start did not create printer.dta with four zero bytes")

        display.key(window, "i")
        info = shot("1-info")
        e2e.check(info.pixel(*at(78, 70, 208, 46)) != coloring.pixel(*at(78, 70, 208, 46)),
                  "the Info dialog is not on the screen")

        display.click(*at(78, 70, 208, 46))  # About
        shot("2-about")
        display.key(window, "Escape")
        back = shot("3-info-again")
        e2e.check(back.data == info.data, "closing About does not bring the Info dialog back as it was")

        display.click(*at(78, 136, 208, 46))  # Printing Options
        shot("4-options")
        display.click(*at(78, 174, 210, 24))  # Alternate 2
        shot("5-options-alternate2")
        display.click(*at(128, 300, 96, 46))  # OK
        time.sleep(0.5)
        with open(printer_file, "rb") as f:
            stored = f.read()
        e2e.check(stored == b"\2\0\0\0", "printer.dta holds %r after Alternate 2 and OK" % stored)

        display.click(*at(78, 136, 208, 46))
        display.click(*at(78, 140, 210, 24))  # Alternate 1, then Esc: nothing changes
        display.key(window, "Escape")
        time.sleep(0.5)
        with open(printer_file, "rb") as f:
            e2e.check(f.read() == b"\2\0\0\0", "Esc in Printing Options changed printer.dta")

        display.click(*at(78, 248, 208, 46))  # Done
        after = shot("6-closed")
        e2e.check(after.data == coloring.data, "the coloring screen is not back as it was after Done")

        display.key(window, "q")
        shot("7-ending")
        display.key(window, "Escape")
        time.sleep(0.5)
        e2e.check(program.proc.poll() is None, "Esc closed the ending screen")
        display.click(354 + 48, 544 + 23)
        code, _, err = program.wait(30)
        e2e.check(code == 0, "exit code %d: %s" % (code, err[-500:]))
        print("dialogs (%s): Info, About, Printing Options and the ending screen as expected" % kind)
    finally:
        if program:
            program.kill()
        display.close()


if __name__ == "__main__":
    e2e.run_scenario(main)
