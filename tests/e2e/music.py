"""The background music as a listener hears it: it starts with the intro screen, stops when
another window becomes active, and starts again from its beginning on return.

Usage: music.py BUILD_DIR native|wine — the sound is recorded through SDL's disk driver, so the
native run checks the sound; the run under Wine checks the log lines only.
"""

import os
import subprocess
import time

import e2e

WINDOW = "^Tintamo"
FRAME_MS = e2e.AUDIO_FRAME_MS
LOUD = e2e.LOUD


def runs(flags):
    """(value, first index, length) of each run of equal values."""
    out, start = [], 0
    for i in range(1, len(flags) + 1):
        if i == len(flags) or flags[i] != flags[start]:
            out.append((flags[start], start, i - start))
            start = i
    return out


def restart_likeness(peaks, start, restart):
    """How alike the song's seconds 1-3 are after its start and after its restart, allowing the
    two to be up to 200 ms apart (a loaded machine, the soundfont still loading at the start)."""
    skip, length, slack = 100, 200, 20
    before = peaks[start + skip:start + skip + length]
    return max(correlation(before, peaks[restart + skip + lag:restart + skip + lag + length])
               for lag in range(-slack, slack + 1))


def correlation(a, b):
    n = min(len(a), len(b))
    a, b = a[:n], b[:n]
    ma, mb = sum(a) / n, sum(b) / n
    num = sum((x - ma) * (y - mb) for x, y in zip(a, b))
    den = (sum((x - ma) ** 2 for x in a) * sum((y - mb) ** 2 for y in b)) ** 0.5
    return num / den if den else 0.0


def main(build, kind):
    if kind == "wine":
        e2e.need("wine")
        e2e.prepare_wine(build)
    display = e2e.Display()
    workdir = e2e.working_folder(build)
    audio = os.path.join(workdir, "audio.raw")
    env = {"TINTAMO_LOG": "1"}
    if kind == "native":
        env.update(SDL_AUDIODRIVER="disk", SDL_DISKAUDIOFILE=audio)
    program = other = None
    try:
        program = e2e.Program(display, build, kind, workdir, env)
        window = display.wait_window(WINDOW)
        display.settled_screenshot()
        display.xdotool("windowfocus", "--sync", window, check=False)
        time.sleep(4)

        other = e2e.process_tree.start(["xclock"], env=display.env, stderr=subprocess.DEVNULL)
        clock = display.wait_window("xclock")
        display.xdotool("windowfocus", "--sync", clock)
        away = time.time()
        time.sleep(2.5)
        if kind == "wine":
            # Wine minimises a full-screen program that loses the focus, as Windows does.
            program.kill()
        else:
            display.xdotool("windowfocus", "--sync", window)
            back = time.time()
            time.sleep(3)
            display.key(window, "alt+F4")
            time.sleep(0.5)
            display.key(window, "Return")
            code, _, err = program.wait(30)
            e2e.check(code == 0, "exit code %d: %s" % (code, err[-500:]))

        with open(os.path.join(workdir, "log.txt"), errors="replace") as f:
            log = [line.split(":  ", 1)[-1].rstrip("\n") for line in f]
        activations = [line for line in log if line.startswith("WM_ACTIVATEAPP")]
        e2e.check(activations[:2] == ["WM_ACTIVATEAPP 0", "WM_ACTIVATEAPP 1"],
                  "activation lines in the log: %s" % activations)
        e2e.check("LoadMidiFile reports: File cannot be loaded for reading." in log,
                  "the log lacks the first play attempt's line")

        if kind == "native":
            peaks = e2e.audio_peaks(audio)
            flags = [p > LOUD for p in peaks]
            parts = runs(flags)
            loud = [(start, length) for value, start, length in parts if value and length >= 20]
            quiet = [(start, length) for value, start, length in parts if not value and length >= 100]
            e2e.check(loud and loud[0][0] * FRAME_MS <= 1000,
                      "the music is not heard within 1 s of the start: %s" % loud[:2])
            e2e.check(quiet, "the music never stopped")
            gap_start, gap_length = quiet[0]
            e2e.check(abs(gap_length * FRAME_MS / 1000 - (back - away)) < 0.4,
                      "silent for %.2f s while another window was active for %.2f s"
                      % (gap_length * FRAME_MS / 1000, back - away))
            r = restart_likeness(peaks, loud[0][0], gap_start + gap_length)
            e2e.check(r > 0.8, "the music did not start again from its beginning (correlation %.2f)" % r)
            fade = stop_time(peaks, gap_start)
            e2e.check(fade <= 50, "the music took %d ms to fall silent" % fade)
            print("music: heard after %d ms, silent within %d ms, silent %.2f s, restart correlation %.2f"
                  % (loud[0][0] * FRAME_MS, fade, gap_length * FRAME_MS / 1000, r))
        print("music (%s): activation log lines as expected" % kind)
    finally:
        if program:
            program.kill()
        if other:
            e2e.process_tree.end(other)
        display.close()


def stop_time(peaks, gap_start):
    """Milliseconds from the cut (the last 10 ms at the music's usual level) to the first 10 ms
    below a fifth of it; what rings on below that is the synth's reverb dying away."""
    usual = sorted(peaks[max(0, gap_start - 300):gap_start])[-30] if gap_start > 30 else LOUD
    cut = gap_start
    while cut > 0 and peaks[cut - 1] < usual * 0.6:
        cut -= 1
    quiet = cut
    while peaks[quiet] >= usual / 5:
        quiet += 1
    return (quiet - cut) * FRAME_MS


if __name__ == "__main__":
    e2e.run_scenario(main)
