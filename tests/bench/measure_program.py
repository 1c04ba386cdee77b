"""Figures of the native program as a user meets it, under a private Xvfb of 1920x1080, with the
present probe preloaded (present_probe.so: the wall-clock time and a hash of every frame).

  measure_program.py BUILD OUT.json [startup memory idle turns]

startup  launch -> first complete intro frame (the first frame showing what the intro settles
         to), and a click on Start -> first frame of the coloring screen and -> its complete frame; with
         the steps of the start the probe sees (to main, video and window, fonts, first frame,
         audio, libraries loaded later); beside it, in turn, launch -> first frame of a bare
         SDL2 window (bare_window) and of the peer, Tux Paint; 5 runs each.
memory   peak RSS (/usr/bin/time -v) with the music playing on the coloring screen, and what the
         RSS there is made of (anonymous memory, mapped files, the X11 shared image); the RSS
         after 10 and after 100 page turns; the peer's peak RSS after 10 s on its first screen.
idle     CPU share of one core over 30 s on the intro and on the coloring screen, with the music
         (SDL's dummy audio device: the mixer and the synth run at the real rate) and without
         (no "kroma7.mid" in the working folder); the peer's on its first screen.
turns    key (Down) -> the new page's frame, median of 10.

Runs with Debian's /usr/bin/python3; reuses the e2e display helper."""
import json
import os
import re
import shutil
import signal
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "e2e"))
import e2e  # noqa: E402

WIDTH, HEIGHT = 1920, 1080
BUILD = PEER_HOME = None  # set by main
PAGE_AREA = 660 * 460


# The peer, as a user starts it; without its guard against a second start within 30 s, which
# would refuse the runs that follow.
PEER = ["/usr/bin/tuxpaint", "--nolockfile"]


def probe_env(display, log):
    runtime = tempfile.mkdtemp(prefix="tintamo-bench-run-")
    os.chmod(runtime, 0o700)
    return runtime, dict(display.env, XDG_RUNTIME_DIR=runtime, SDL_AUDIODRIVER="dummy", TINTAMO_PRESENT_LOG=log,
                         LD_PRELOAD=os.path.join(BUILD, "tests", "bench", "present_probe.so"))


def program_pid(pid):
    """The program's own process (under /usr/bin/time it is the child)."""
    try:
        out = subprocess.run(["pgrep", "-P", str(pid)], capture_output=True, text=True).stdout.split()
    except OSError:
        out = []
    return int(out[0]) if out else pid


def finish(proc, timeout, *folders):
    """Waits for the end of proc (its group killed after timeout s), removes the folders and
    returns its stderr."""
    try:
        _, err = proc.communicate(timeout=timeout)
    except subprocess.TimeoutExpired:
        os.killpg(proc.pid, signal.SIGKILL)
        _, err = proc.communicate()
    for folder in folders:
        shutil.rmtree(folder, True)
    return err.decode(errors="replace")


class Other:
    """One start of another program (the bare window or the peer) with the present probe."""

    def __init__(self, display, cmd):
        self.work = tempfile.mkdtemp(prefix="tintamo-bench-other-")
        self.log = os.path.join(self.work, "presents.log")
        self.runtime, env = probe_env(display, self.log)
        env["HOME"] = PEER_HOME  # the peer's settings: the same folder every time, as a user's
        self.t_launch = time.time_ns()
        self.proc = e2e.process_tree.start(cmd, cwd=self.work, env=env, stdout=subprocess.DEVNULL,
                                           stderr=subprocess.PIPE)

    def first_frame_ms(self, timeout=20.0):
        deadline = time.time() + timeout
        while time.time() < deadline:
            time.sleep(0.05)
            try:
                with open(self.log) as f:
                    for line in f:
                        if line.startswith("P "):
                            return (int(line.split()[1]) - self.t_launch) / 1e6
            except FileNotFoundError:
                pass
        raise AssertionError("no frame within %.0f s" % timeout)

    def stop(self):
        """Ends it (SIGTERM, then SIGKILL); returns its stderr."""
        if self.proc.poll() is None:
            os.kill(self.proc.pid, signal.SIGTERM)
        return finish(self.proc, 10, self.work, self.runtime)


class Run:
    """One start of the program in a fresh working folder, with its own runtime folder."""

    def __init__(self, display, build, music=True, wrap=None):
        self.work = tempfile.mkdtemp(prefix="tintamo-bench-")
        for name in os.listdir(os.path.join(build, "play")):
            if music or name != "kroma7.mid":
                shutil.copy(os.path.join(build, "play", name), self.work)
        self.log = os.path.join(self.work, "presents.log")
        runtime, env = probe_env(display, self.log)
        cmd = (wrap or []) + [os.path.join(build, "tintamo")]
        self.display = display
        self.t_launch = time.time_ns()
        self.proc = e2e.process_tree.start(cmd, cwd=self.work, env=env, stdout=subprocess.DEVNULL,
                                           stderr=subprocess.PIPE)
        self.pid = self.proc.pid
        self.runtime = runtime

    def events(self):
        try:
            with open(self.log) as f:
                lines = [line.split() for line in f]
        except FileNotFoundError:
            return []
        return [(kind, int(t), rest) for kind, t, *rest in lines if kind in ("U", "P")]

    def calls(self):
        """(begin, end, what) of each call the probe timed."""
        with open(self.log) as f:
            return [(int(b), int(e), what) for kind, b, e, what in (line.split() for line in f if line[0] == "C")]

    def presents(self):
        return [(t, rest[0]) for kind, t, rest in self.events() if kind == "P"]

    def settle(self, quiet=1.0, timeout=20.0):
        """Waits until no frame has come for `quiet` seconds; returns the last frame's hash."""
        deadline = time.time() + timeout
        while time.time() < deadline:
            time.sleep(0.1)
            shown = self.presents()
            if shown and time.time_ns() - shown[-1][0] > quiet * 1e9:
                return shown[-1][1]
        raise AssertionError("the screen did not settle")

    def program_pid(self):
        return program_pid(self.pid)

    def window(self):
        return self.display.wait_window("Tintamo")

    def key(self, *keys):
        self.display.key(self.window(), *keys)

    def stop(self):
        """SIGTERM: the program stores the page and shows the ending screen, which Enter ends;
        returns its stderr."""
        if self.proc.poll() is None:
            os.kill(self.program_pid(), signal.SIGTERM)
            time.sleep(0.5)
            self.display.xdotool("key", "Return", check=False)
        return finish(self.proc, 20, self.work, self.runtime)


def first_frame_showing(presents, frame_hash, after=0):
    return next((t for t, h in presents if t > after and h == frame_hash), None)


START_BUTTON_CENTRE = (344 + 96 // 2, 420 + 46 // 2)  # in the program's 800x600


def click_start(run):
    """A click on the Start button, where the scaled 800x600 picture shows it; returns its time."""
    window = run.window()
    geometry = dict(line.split("=") for line in run.display.xdotool("getwindowgeometry", "--shell", window).split())
    w, h = int(geometry["WIDTH"]), int(geometry["HEIGHT"])
    scale = min(w / 800, h / 600)
    x = int(geometry["X"]) + (w - 800 * scale) / 2 + START_BUTTON_CENTRE[0] * scale
    y = int(geometry["Y"]) + (h - 600 * scale) / 2 + START_BUTTON_CENTRE[1] * scale
    run.display.xdotool("mousemove", "--sync", int(x), int(y))
    time.sleep(0.2)
    t_click = time.time_ns()
    run.display.xdotool("click", 1)
    return t_click


def to_coloring(run):
    """A click on Start; returns (click time, first frame after it, first complete frame)."""
    run.settle()
    t_key = click_start(run)
    final = run.settle()
    shown = run.presents()
    first = next(t for t, _ in shown if t > t_key)
    return t_key, first, first_frame_showing(shown, final, t_key)


def startup_steps(run, t_complete):
    """Where the time to the complete intro frame went, in ms: launch to main; video and window;
    fonts; from the last of these to the first frame; audio (device and synth libraries) before
    the complete frame, and libraries loaded later."""
    calls = run.calls()
    t_first = run.presents()[0][0]
    main = next(e for b, e, what in calls if what == "main")

    def spent(kinds, before=None, after=None):
        return sum(e - b for b, e, what in calls if what in kinds and (before is None or b < before)
                   and (after is None or b >= after)) / 1e6
    last_step = max([e for b, e, what in calls if what in ("video", "font") and e < t_first] + [main])
    return {"to_main": (main - run.t_launch) / 1e6, "video": spent(("video",), t_first),
            "fonts": spent(("font",), t_first), "to_first_frame": (t_first - last_step) / 1e6,
            "first_frame": (t_first - run.t_launch) / 1e6,
            "audio_before_complete": spent(("audio", "load"), t_complete),
            "loaded_after_complete": spent(("load",), None, t_complete)}


def measure_startup(display, build, runs=5):
    intro, first, complete, steps, bare, peer = [], [], [], [], [], []
    for _ in range(runs):
        for cmd, times in (([os.path.join(build, "tests", "bench", "bare_window")], bare), (PEER, peer)):
            other = Other(display, cmd)
            try:
                times.append(other.first_frame_ms())
            finally:
                other.stop()
        run = Run(display, build)
        try:
            final = run.settle()
            t_complete = first_frame_showing(run.presents(), final)
            intro.append((t_complete - run.t_launch) / 1e6)
            steps.append(startup_steps(run, t_complete))
            t_key, t_first, t_complete = to_coloring(run)
            first.append((t_first - t_key) / 1e6)
            complete.append((t_complete - t_key) / 1e6)
        finally:
            run.stop()
    return {"launch_to_intro_ms": intro, "start_click_to_first_coloring_frame_ms": first,
            "start_click_to_complete_coloring_frame_ms": complete, "steps_ms": steps,
            "bare_window_launch_to_first_frame_ms": bare, "peer_launch_to_first_frame_ms": peer}


def rss_kb(pid, field="VmRSS"):
    with open("/proc/%d/status" % pid) as f:
        for line in f:
            if line.startswith(field + ":"):
                return int(line.split()[1])
    return None


def turn_pages(run, count):
    # Each turn flashes the Down button for 125 ms and stores the page: keys 0.3 s apart.
    run.display.xdotool("windowfocus", "--sync", run.window(), check=False)
    run.display.xdotool("key", "--clearmodifiers", "--delay", "300", *(["Next"] * count))
    run.settle(quiet=1.0, timeout=count * 0.5 + 20)


def measure_memory(display, build):
    run = Run(display, build, wrap=["/usr/bin/time", "-v"])
    try:
        to_coloring(run)
        pid = run.program_pid()
        time.sleep(10)  # music playing
        after_music = rss_kb(pid)
        parts = {field: rss_kb(pid, field) for field in ("RssAnon", "RssFile", "RssShmem")}
        turn_pages(run, 10)
        after_10 = rss_kb(pid)
        turn_pages(run, 90)
        after_100 = rss_kb(pid)
        peak_before_exit = rss_kb(pid, "VmHWM")
    finally:
        err = run.stop()
    peak = re.search(r"Maximum resident set size \(kbytes\): (\d+)", err)
    return {"peak_rss_kb": int(peak.group(1)) if peak else None, "hwm_kb": peak_before_exit,
            "rss_music_kb": after_music, "rss_music_parts_kb": parts, "rss_after_10_turns_kb": after_10,
            "rss_after_100_turns_kb": after_100}


def measure_peer_memory(display, build):
    # Its peak as the kernel counts it: the peer may not end on SIGTERM in time for /usr/bin/time.
    # Its own process: the child it forks early is gone (a zombie) by then.
    peer = Other(display, PEER)
    try:
        peer.first_frame_ms()
        time.sleep(10)
        peak = rss_kb(peer.proc.pid, "VmHWM")
    finally:
        peer.stop()
    return {"peak_rss_kb": peak}


def cpu_ticks(pid):
    with open("/proc/%d/stat" % pid) as f:
        fields = f.read().rsplit(")", 1)[1].split()
    return int(fields[11]) + int(fields[12])  # utime + stime


def measure_idle(display, build, seconds=30):
    # Each run on a display of its own: the music plays only while its window is the active one.
    hz = os.sysconf("SC_CLK_TCK")
    displays, runs = [], {}
    result = {}
    try:
        for screen in ("intro", "coloring"):
            for music in (False, True):
                displays.append(e2e.Display(WIDTH, HEIGHT))
                runs[(screen, music)] = Run(displays[-1], build, music=music)
        for (screen, music), run in runs.items():
            run.settle()
            if screen == "coloring":
                to_coloring(run)
        start = {key: (cpu_ticks(run.pid), time.time()) for key, run in runs.items()}
        time.sleep(seconds)
        for key, run in runs.items():
            ticks, t0 = start[key]
            share = (cpu_ticks(run.pid) - ticks) / hz / (time.time() - t0)
            result["%s_music_%s_cpu_percent" % (key[0], "on" if key[1] else "off")] = round(100 * share, 2)
    finally:
        for run in runs.values():
            run.stop()
        for shown in displays:
            shown.close()
    return result


def measure_peer_idle(display, build, seconds=30):
    hz = os.sysconf("SC_CLK_TCK")
    shown = e2e.Display(WIDTH, HEIGHT)
    peer = Other(shown, PEER)
    try:
        peer.first_frame_ms()
        time.sleep(3)
        pid = peer.proc.pid
        ticks, t0 = cpu_ticks(pid), time.time()
        time.sleep(seconds)
        share = (cpu_ticks(pid) - ticks) / hz / (time.time() - t0)
    finally:
        peer.stop()
        shown.close()
    return {"first_screen_cpu_percent": round(100 * share, 2)}


def measure_turns(display, build, turns=10):
    run = Run(display, build)
    times = []
    try:
        to_coloring(run)
        for _ in range(turns):
            t_key = time.time_ns()
            run.key("Next")
            run.settle(quiet=0.5)
            page = next((t for kind, t, rest in run.events()
                         if kind == "U" and t > t_key and int(rest[0]) * int(rest[1]) >= PAGE_AREA), None)
            if page:
                times.append((page - t_key) / 1e6)
    finally:
        run.stop()
    return {"key_to_new_page_frame_ms": times}


def main():
    build, out = sys.argv[1], sys.argv[2]
    global BUILD, PEER_HOME
    BUILD = build
    PEER_HOME = tempfile.mkdtemp(prefix="tintamo-bench-peer-home-")
    wanted = sys.argv[3:] or ["startup", "memory", "peer_memory", "idle", "peer_idle", "turns"]
    display = e2e.Display(WIDTH, HEIGHT)
    results = {}
    try:
        for name in wanted:
            results[name] = globals()["measure_" + name](display, build)
            print(name, json.dumps(results[name]), flush=True)
    finally:
        display.close()
        shutil.rmtree(PEER_HOME, True)
    with open(out, "w") as f:
        json.dump(results, f, indent=1)


if __name__ == "__main__":
    main()
