"""tintamo.ini as a parent writes it, Music=0 and Letters=0: no music plays, C and Q leave the
coloring screen as it is, and the Clear and Quit buttons still work. The native run records the
sound (the effects, with silence between them); the run under Wine looks at the log, which has no line
of the song.

Usage: parent_settings.py BUILD_DIR native|wine
"""

import os
import time

import coloring
import e2e
import screens

WINDOW = "^Tintamo"
SETTINGS = "; set by a parent\r\n[Sound]\r\nMusic=0\r\n\r\n[Keys]\r\nLetters=0\r\n"
SILENT_MS = 1000  # the pause after the fill, in which the music would play on


def main(build, kind):
    if kind == "wine":
        e2e.prepare_wine(build)
    display = e2e.Display()
    workdir = e2e.working_folder(build)
    with open(os.path.join(workdir, "tintamo.ini"), "w", newline="") as f:
        f.write(SETTINGS)
    page0_file = os.path.join(workdir, "compgam.tn7")
    page = screens.page_image(page0_file)
    audio = os.path.join(workdir, "audio.raw")
    env = {"TINTAMO_LOG": "1"}
    if kind == "native":
        env.update(SDL_AUDIODRIVER="disk", SDL_DISKAUDIOFILE=audio)
    program = None
    try:
        program = e2e.Program(display, build, kind, workdir, env)
        window = display.wait_window(WINDOW)
        display.settled_screenshot()
        display.click(*screens.centre(screens.START_BUTTON))
        display.settled_screenshot()

        _, filled = coloring.fill_biggest_area(display, page)

        for key in ("c", "q"):
            display.key(window, key)
        time.sleep(1.5)
        same = display.settled_screenshot(quiet=0.6)
        e2e.check(same.data == filled.data and program.proc.poll() is None,
                  "C or Q changed the coloring screen with Letters=0")

        quit_button, clear_button = screens.TOOL_BUTTONS[0], screens.TOOL_BUTTONS[2]
        display.click(*screens.centre(clear_button))
        cleared = display.settled_screenshot(timeout=15, quiet=0.6)
        bad = cleared.differences(page, 70, 70)
        e2e.check(not bad, "after the Clear button %d pixels are not the blank page" % len(bad))

        display.click(*screens.centre(quit_button))
        e2e.answer_ending(display, window, program)
    finally:
        if program:
            program.kill()
        display.close()

    with open(os.path.join(workdir, "log.txt"), errors="replace") as f:
        log = [line.split(":  ", 1)[-1].rstrip("\n") for line in f]
    e2e.check(any(line.startswith("WM_ACTIVATEAPP") for line in log), "the log holds no activation line")
    song = [line for line in log if "Midi" in line or "MIDI" in line]
    e2e.check(not song, "the log has lines of the song: %s" % song[:3])
    if kind == "native":
        # The audio device opens with the first effect; the song, when on, would sound from then on
        # without a break, while with it off the pauses after the fill and the clear are silent.
        peaks = e2e.audio_peaks(audio)
        loud = [i for i, peak in enumerate(peaks) if peak > e2e.LOUD]
        e2e.check(len(loud) >= 40, "only %d loud 10 ms stretches: the fill's effect was not recorded" % len(loud))
        pause = max(b - a for a, b in zip(loud, loud[1:]))
        e2e.check(pause * e2e.AUDIO_FRAME_MS >= SILENT_MS,
                  "the longest silence between sounds is %d ms: music played" % (pause * e2e.AUDIO_FRAME_MS))
        print("sound: %d loud 10 ms stretches (the effects), silent for %d ms between them"
              % (len(loud), pause * e2e.AUDIO_FRAME_MS))
    print("parent settings (%s): no music, C and Q did nothing, the buttons cleared and quit" % kind)


if __name__ == "__main__":
    e2e.run_scenario(main)
