"""Faults met by the real program: 51 copies started in one burst, then
SIGTERM on the coloring screen (native); a missing page and a standard bitmap under a page's name,
with a link planted under a temporary page name; printer.dta, the song and a page each a FIFO;
natively also a soundfont that does not exist and no sound device, each said in one line.

Usage: fault.py BUILD_DIR native|wine
"""

import os
import signal
import stat
import sys
import time

import e2e
import screens

WINDOW = "^Tintamo"
PAGE = "compgam.tn7"
BURST = 50
SONG_REPORT = "LoadMidiFile reports: "
NO_SYNTH = "The default MIDI output device cannot be opened at this time."


def burst(display, build, kind, folder):
    """Exactly one copy runs afterwards (the first to take the guard, not always the first started)
    and every other copy has ended with 0. Returns the running copy and its window."""
    copies = [e2e.Program(display, build, kind, folder) for _ in range(BURST + 1)]
    window = display.wait_window(WINDOW, timeout=60)
    deadline = time.time() + 120
    while time.time() < deadline and sum(p.proc.poll() is None for p in copies) > 1:
        time.sleep(0.2)
    running = [p for p in copies if p.proc.poll() is None]
    codes = sorted(set(p.proc.returncode for p in copies if p.proc.poll() is not None))
    for p in running[1:]:
        p.kill()
    e2e.check(len(running) == 1, "%d copies run after the burst" % len(running))
    e2e.check(codes == [0], "exit codes of the copies that ended: %s" % codes)
    time.sleep(1.0)
    windows = top_windows(display)
    e2e.check(len(windows) == 1, "%d windows named Tintamo" % len(windows))
    e2e.check(running[0].proc.poll() is None, "the running copy ended after the burst")
    return running[0], window


def answer_ending_screen(display, window):
    time.sleep(1.0)
    display.key(window, "Return")


def terminate_on_coloring_screen(display, program, window, folder):
    """SIGTERM on the coloring screen stores the page in its 8-bit form and ends with 0, without
    the ending screen."""
    before = os.path.getsize(os.path.join(folder, PAGE))
    display.key(window, "Return")
    display.settled_screenshot(timeout=15)
    time.sleep(1.0)
    os.kill(program.proc.pid, signal.SIGTERM)
    code, _, _ = program.wait(timeout=30)
    after = os.path.getsize(os.path.join(folder, PAGE))
    e2e.check(after == 304678, "%s holds %d bytes after SIGTERM (%d before)" % (PAGE, after, before))
    e2e.check(code == 0, "exit code %s after SIGTERM" % code)
    e2e.check(not os.path.exists(os.path.join(folder, PAGE + ".tmp")), "a temporary page file stayed")


def without(display, build, folder, what, env, said):
    """A run without something a user would miss: it goes on, and stderr holds only its line."""
    program = e2e.Program(display, build, "native", folder, env)
    window = display.wait_window(WINDOW)
    time.sleep(1.0)
    display.key(window, "Return")  # the coloring screen: effects and music are asked for
    time.sleep(1.5)
    e2e.check(program.proc.poll() is None, "the program ended without %s" % what)
    os.kill(program.proc.pid, signal.SIGTERM)
    code, _, err = program.wait(timeout=30)
    e2e.check(code == 0, "exit code %s without %s" % (code, what))
    e2e.check(err == said + "\n", "stderr without %s is not just %r:\n%s" % (what, said, err))


def without_soundfont(display, build, folder):
    without(display, build, folder, "a soundfont", {"TINTAMO_SOUNDFONT": "/nonexistent", "TINTAMO_LOG": "1"},
            "tintamo: no sound font /nonexistent: playing without music")
    with open(os.path.join(folder, "log.txt"), errors="replace") as log:
        text = log.read()
    e2e.check(NO_SYNTH in text, "the log does not say that there is no MIDI device:\n" + text)


def without_sound_device(display, build, folder):
    """ALSA with no card (as on a machine without sound) says nothing of its own."""
    without(display, build, folder, "a sound device", {"SDL_AUDIODRIVER": "alsa"},
            "tintamo: no sound device: playing without sound")


def bad_pages(display, build, kind):
    """The first page missing and a standard bitmap under the second page's name: both messages
    in turn, then the third page; Quit stores it and leaves the other two files as they were. A
    link planted under the third page's temporary name leaves the page it points to alone."""
    folder = e2e.working_folder(build)
    os.remove(os.path.join(folder, "compgam.tn7"))
    bitmap = b"BM" + open(os.path.join(folder, "dollhous.tn7"), "rb").read()[2:]
    with open(os.path.join(folder, "dollhous.tn7"), "wb") as f:
        f.write(bitmap)
    os.symlink("stuffed.tn7", os.path.join(folder, "farmset.tn7.tmp"))
    stuffed = open(os.path.join(folder, "stuffed.tn7"), "rb").read()
    program = e2e.Program(display, build, kind, folder)
    try:
        window = display.wait_window(WINDOW)
        time.sleep(1.0)
        display.key(window, "Return")
        for _ in range(2):  # "The file compgam.tn7 is missing.", then "This is not a Tintamo page."
            shown = e2e.wait_screen(display, e2e.message_box_shown, "no message box")
            display.xdotool("key", "Return")
            e2e.wait_screen(display, lambda shot: shot.data != shown.data, "the message box stayed after Return")
        time.sleep(1.0)
        e2e.check(program.proc.poll() is None, "the program ended after two bad pages")
        display.key(window, "q")
        answer_ending_screen(display, window)
        code, _, _ = program.wait(timeout=30)
    finally:
        program.kill()
    e2e.check(code == 0, "exit code %s after Quit" % code)
    e2e.check(not os.path.exists(os.path.join(folder, "compgam.tn7")), "the missing page was created")
    e2e.check(open(os.path.join(folder, "dollhous.tn7"), "rb").read() == bitmap, "the bitmap was changed")
    stored = os.path.getsize(os.path.join(folder, "farmset.tn7"))
    e2e.check(stored == 304678, "farmset.tn7 holds %d bytes after Quit" % stored)
    e2e.check(os.path.islink(os.path.join(folder, "farmset.tn7.tmp")), "the planted link was removed")
    e2e.check(open(os.path.join(folder, "stuffed.tn7"), "rb").read() == stuffed,
              "the page behind the planted link was changed")


# A FIFO where a file should be: its name, the page shown, and what tells that it was taken as a
# file that cannot be read (the song's one report in the log, or the box of a missing page).
FIFO_CASES = [("printer.dta", 0, None, False),
              ("kroma7.mid", 0, "File cannot be loaded for reading.", False),
              (PAGE, 1, None, True)]
PAGE_FILES = [PAGE, "dollhous.tn7"]


def box_shown(display):
    """The screen with the message box, then the box answered."""
    shown = e2e.wait_screen(display, e2e.message_box_shown, "no message box")
    display.xdotool("key", "Return")
    e2e.wait_screen(display, lambda shot: shot.data != shown.data, "the message box stayed after Return")
    return shown


def start_coloring(display, build, kind, folder, label, page, with_box):
    """Start, Enter (and the box answered), the coloring screen of `page` checked, Quit. Returns
    the screen with the box."""
    program = e2e.Program(display, build, kind, folder, {"TINTAMO_LOG": "1"})
    shown = None
    try:
        window = display.wait_window(WINDOW)
        time.sleep(1.0)
        display.key(window, "Return")
        if with_box:
            shown = box_shown(display)
        time.sleep(0.5)
        coloring = display.settled_screenshot(timeout=15)
        expected = screens.coloring_screen(build, os.path.join(folder, PAGE_FILES[page]), page)
        bad = coloring.differences(expected, mask=screens.in_rects(screens.PANEL_BUTTONS))
        if bad:
            coloring.save_png("/tmp/fault-%s.png" % label.replace(" ", "-"))
        e2e.check(not bad, "with %s the screen after Enter differs from the coloring screen at %d"
                  " pixels, first %s" % (label, len(bad), bad[:3]))
        display.key(window, "q")
        answer_ending_screen(display, window)
        code, _, _ = program.wait(timeout=30)
    finally:
        program.kill()
    e2e.check(code == 0, "exit code %s after Quit with %s" % (code, label))
    return shown


def fifo_files(display, build, kind):
    """Each file a FIFO in turn: the program neither waits on it nor replaces it, and takes it as
    a file that cannot be read."""
    for name, page, song_report, missing_box in FIFO_CASES:
        if missing_box:
            folder = e2e.working_folder(build)
            os.remove(os.path.join(folder, name))
            missing = start_coloring(display, build, kind, folder, name + " missing", page, True)
        folder = e2e.working_folder(build)
        path = os.path.join(folder, name)
        if os.path.exists(path):
            os.remove(path)
        os.mkfifo(path)
        shown = start_coloring(display, build, kind, folder, name + " a FIFO", page, missing_box)
        e2e.check(stat.S_ISFIFO(os.lstat(path).st_mode), "%s is no longer the FIFO" % name)
        if missing_box:
            bad = shown.differences(missing)
            if bad:
                shown.save_png("/tmp/fault-fifo-box.png")
                missing.save_png("/tmp/fault-missing-box.png")
            e2e.check(not bad, "the box for %s a FIFO differs from the box of a missing page at %d pixels,"
                      " first %s" % (name, len(bad), bad[:3]))
        if song_report:
            with open(os.path.join(folder, "log.txt"), errors="replace") as log:
                text = log.read()
            said = [line.split(SONG_REPORT)[1].strip() for line in text.splitlines() if SONG_REPORT in line]
            e2e.check(said and all(report == song_report for report in said),
                      "with %s a FIFO the song's reports are %s, not %r" % (name, said, song_report))


def top_windows(display):
    """The visible top-level windows named Tintamo: the program's window and its message boxes."""
    found = display.xdotool("search", "--onlyvisible", "--maxdepth", "1", "", check=False).split()
    return [w for w in found if display.xdotool("getwindowname", w, check=False).startswith("Tintamo")]


def main():
    build, kind = sys.argv[1], sys.argv[2]
    if kind == "wine":
        e2e.prepare_wine(build)
    display = e2e.Display()
    try:
        folder = e2e.working_folder(build)
        first, window = burst(display, build, kind, folder)
        try:
            if kind == "native":
                terminate_on_coloring_screen(display, first, window, folder)
        finally:
            first.kill()
        bad_pages(display, build, kind)
        fifo_files(display, build, kind)
        if kind == "native":
            without_soundfont(display, build, e2e.working_folder(build))
            without_sound_device(display, build, e2e.working_folder(build))
    finally:
        display.close()
    print("ok")


if __name__ == "__main__":
    main()
