"""The first page missing at Start, on a display without a window manager (a kiosk session): the
box is shown over the coloring screen, clicks and keys behind it do nothing, Return answers it
and the second page follows. Saves the box's screenshot for the comparison of the two builds.

Usage: start_up_box.py BUILD_DIR native|wine
"""

import os
import time

import e2e
import screens

WINDOW = "^Tintamo"


def centre(button):
    x, y, w, h = button
    return x + w // 2, y + h // 2


def main(build, kind):
    if kind == "wine":
        e2e.prepare_wine(build)
    shots = e2e.shots_folder(build, "start_up_box", kind)
    display = e2e.Display()
    folder = e2e.working_folder(build)
    os.remove(os.path.join(folder, "compgam.tn7"))
    program = e2e.Program(display, build, kind, folder)
    try:
        display.wait_window(WINDOW)
        display.settled_screenshot()
        display.click(*centre(screens.START_BUTTON))
        shown = e2e.wait_screen(display, e2e.message_box_shown, "no message box")
        shown.save_png(os.path.join(shots, "start_up_box-%s-1-box.png" % kind))

        # Behind the box: Down, the picture, Quit, then Q and Page Down with no window focused.
        for spot in (centre(screens.TOOL_BUTTONS[5]), (150, 150), centre(screens.TOOL_BUTTONS[0])):
            display.click(*spot)
        display.xdotool("key", "q", "Next")
        time.sleep(1.5)
        after = display.settled_screenshot()
        e2e.check(program.proc.poll() is None, "the program ended behind its box")
        e2e.check(after.data == shown.data, "a click or key behind the box changed the screen")

        display.xdotool("key", "Return")
        page1 = screens.coloring_screen(build, os.path.join(folder, "dollhous.tn7"), 1)
        panel = screens.in_rects(screens.PANEL_BUTTONS)
        shot = e2e.wait_screen(display, lambda s: not s.differences(page1, mask=panel), "the second page did not follow")
        shot.save_png(os.path.join(shots, "start_up_box-%s-2-page.png" % kind))
        e2e.check(program.proc.poll() is None, "the program ended after the box")
    finally:
        program.kill()
        display.close()


if __name__ == "__main__":
    e2e.run_scenario(main)
