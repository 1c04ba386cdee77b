"""A long run of one build as a restless child would drive it, under a private Xvfb of 800x600:
random clicks on the picture, the colour and palette buttons and the tools (never Quit), random
keys, page turns, and (native) prints into a PDF file. Sampled every second: the program's RSS,
its CPU share, whether its window still answers (window_ping) and whether it still covers the
screen. Every 20 s the Down key must
bring a new page within 10 s. At the end the program is quit with Q and every page file must
still be a whole page.

  soak.py BUILD native|wine SECONDS SEED OUT_DIR

Prints a summary and writes OUT_DIR/samples.csv (t, rss_kb, cpu_percent, ping_ms) and
OUT_DIR/summary.json. The same seed gives the same actions, so a stall can be replayed.
Runs with Debian's /usr/bin/python3; reuses the e2e display helper."""
import json
import os
import random
import shutil
import subprocess
import sys
import tempfile
import threading
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "e2e"))
import e2e  # noqa: E402

PAGES = ["compgam.tn7", "dollhous.tn7", "farmset.tn7", "stuffed.tn7", "tricycle.tn7", "buy_me7.tn7"]
QUIT_BUTTON = (12, 12, 96, 45)
PICTURE = (70, 70, 660, 460)
PDF_ENTRY = (235, 289)  # the native chooser's only entry when no print server answers
SAFE_KEYS = ["Up", "Down", "Prior", "Next", "c", "space", "Return", "Escape", "Tab", "a", "z", "1"]
KEY_PROBE_EVERY = 20.0
KEY_PROBE_TIMEOUT = 10.0


def program_pid(launcher):
    """The process that runs the program: the launcher itself natively; under Wine the process
    whose command line names tintamo.exe."""
    if launcher.kind == "native":
        return launcher.proc.pid
    for name in os.listdir("/proc"):
        if name.isdigit():
            try:
                with open("/proc/%s/cmdline" % name, "rb") as f:
                    cmd = f.read()
                with open("/proc/%s/environ" % name, "rb") as f:
                    env = f.read()
            except OSError:
                continue
            if b"tintamo.exe" in cmd and launcher.tag in env:
                return int(name)
    return launcher.proc.pid


def rss_kb(pid):
    with open("/proc/%d/status" % pid) as f:
        for line in f:
            if line.startswith("VmRSS:"):
                return int(line.split()[1])
    return 0


def cpu_ticks(pid):
    with open("/proc/%d/stat" % pid) as f:
        fields = f.read().rsplit(")", 1)[1].split()
    return int(fields[11]) + int(fields[12])


def page_is_whole(path):
    try:
        width, height, _, _, indices = e2e.read_bmp_indices(path)
    except Exception as failure:  # noqa: BLE001 - any unreadable file is a finding
        return "unreadable: %s" % failure
    if (width, height) != (660, 460) or len(indices) != width * height:
        return "size %dx%d" % (width, height)
    return None


class Soak:
    def __init__(self, build, kind, seconds, seed, out):
        self.build, self.kind, self.seconds, self.out = build, kind, seconds, out
        self.rng = random.Random(seed)
        self.display = e2e.Display(800, 600)
        self.work = e2e.working_folder(build, "tintamo-soak-")
        self.samples = []
        self.probes = []  # (t, seconds until the new page, or None)
        self.actions = 0
        self.prints = 0
        self.stop_sampling = threading.Event()
        self.action_log = open(os.path.join(out, "actions.txt"), "w")

    def note(self, *what):
        self.action_log.write("%.2f %s\n" % (time.time() - self.t0, " ".join(map(str, what))))
        self.action_log.flush()

    def start(self):
        tag = "TINTAMO_SOAK=%d" % os.getpid()
        env = {"TINTAMO_SOAK": str(os.getpid())}
        if self.kind == "native":
            env["CUPS_SERVER"] = os.path.join(self.work, "no-print-server")
            env.update(e2e.documents_env(self.out, self.work))  # the PDF files stay in the run's folder
        else:
            e2e.prepare_wine(self.build)
        self.program = e2e.Program(self.display, self.build, self.kind, self.work, env)
        self.program.tag = tag.encode()
        self.window = self.display.wait_window("^Tintamo", 60)
        time.sleep(3.0)
        self.display.key(self.window, "Return")  # Start
        time.sleep(3.0)
        self.pid = program_pid(self.program)
        ping = os.path.join(self.build, "tests", "bench", "window_ping")
        self.pinger = e2e.process_tree.start([ping, "Tintamo", str(self.seconds + 5)], env=self.display.env,
                                             stdout=subprocess.PIPE, text=True)
        self.t0 = time.time()
        self.sampler = threading.Thread(target=self.sample)
        self.sampler.start()

    def sample(self):
        hz = os.sysconf("SC_CLK_TCK")
        last = (cpu_ticks(self.pid), time.time())
        while not self.stop_sampling.wait(1.0):
            try:
                ticks, now = cpu_ticks(self.pid), time.time()
                rss = rss_kb(self.pid)
            except OSError:
                self.samples.append((time.time() - self.t0, 0, 0.0))
                return
            share = 100.0 * (ticks - last[0]) / hz / (now - last[1])
            last = (ticks, now)
            self.samples.append((now - self.t0, rss, share))

    def alive(self):
        return self.program.proc.poll() is None

    def click_somewhere(self):
        while True:
            x, y = self.rng.randrange(800), self.rng.randrange(600)
            qx, qy, qw, qh = QUIT_BUTTON
            if not (qx <= x < qx + qw and qy <= y < qy + qh):
                return x, y

    def act(self):
        roll = self.rng.random()
        if roll < 0.45:
            px, py, pw, ph = PICTURE
            x, y = px + self.rng.randrange(pw), py + self.rng.randrange(ph)
            self.note("click", x, y)
            self.display.click(x, y)
            time.sleep(self.rng.uniform(0.1, 1.5))
        elif roll < 0.70:
            x, y = self.click_somewhere()
            self.note("click", x, y)
            self.display.click(x, y)
            time.sleep(self.rng.uniform(0.05, 0.5))
        elif roll < 0.92:
            key = self.rng.choice(SAFE_KEYS)
            self.note("key", key)
            self.display.xdotool("key", "--clearmodifiers", key, check=False)
            time.sleep(self.rng.uniform(0.05, 0.5))
        elif self.kind == "native":
            self.note("print")
            self.display.key(self.window, "p")
            time.sleep(1.0)
            self.display.click(*PDF_ENTRY)
            self.prints += 1
            time.sleep(1.5)
            if self.prints == 1:
                self.display.key(self.window, "Return")  # the box that says where the file is, once a run
                time.sleep(0.5)
        else:
            self.note("info")
            self.display.key(self.window, "i")
            time.sleep(1.0)
            self.display.xdotool("key", "Escape", check=False)
            time.sleep(0.5)
        self.actions += 1

    def picture(self):
        shot = self.display.screenshot()
        return shot.crop(*PICTURE).data

    def key_probe(self):
        """Down must bring another page; first let a running fill end and close any dialog."""
        for _ in range(2):
            self.display.xdotool("key", "Escape", check=False)
            time.sleep(0.3)
        before = self.display.settled_screenshot(timeout=30.0, quiet=0.6).crop(*PICTURE).data
        t_key = time.time()
        self.note("probe Down")
        self.display.key(self.window, "Down")
        while time.time() - t_key < KEY_PROBE_TIMEOUT:
            time.sleep(0.1)
            if self.picture() != before:
                return time.time() - t_key
        return None

    def run(self):
        self.start()
        next_probe = time.time() + KEY_PROBE_EVERY
        while time.time() - self.t0 < self.seconds and self.alive():
            self.act()
            if time.time() >= next_probe:
                answer = self.key_probe()
                self.probes.append((round(time.time() - self.t0, 1), answer and round(answer, 2)))
                if answer is None:
                    self.display.screenshot().save_png(os.path.join(self.out, "no-new-page-%.0f.png" % (time.time() - self.t0)))
                    print("no new page %.0f s after Down at %.0f s" % (KEY_PROBE_TIMEOUT, time.time() - self.t0),
                          flush=True)
                next_probe = time.time() + KEY_PROBE_EVERY
        self.stop_sampling.set()
        self.sampler.join()
        ended_early = not self.alive()
        # Q stores the page; Return ends the ending screen.
        self.display.xdotool("key", "Escape", check=False)
        self.display.key(self.window, "q")
        for _ in range(30):  # the ending screen: Enter on whichever window shows it
            time.sleep(1.0)
            if not self.alive():
                break
            for shown in self.display.xdotool("search", "--onlyvisible", "--name", "", check=False).split():
                self.display.key(shown, "Return")
        try:
            code, _, err = self.program.wait(60)
        except AssertionError:
            code, err = None, "did not end"
        self.pinger.terminate()
        pings = [tuple(int(v) for v in line.split()) for line in self.pinger.communicate()[0].splitlines()]
        pings = [p for p in pings if len(p) == 8]
        return self.summary(ended_early, code, err, pings)

    def summary(self, ended_early, code, err, pings):
        end = (time.time() - self.t0) * 1000
        answered = [(s, a) for _, s, a, *_ in pings if s <= self.seconds * 1000]
        windows = [(s, w, x, y, width, height) for _, s, _, w, x, y, width, height in pings if s <= self.seconds * 1000]
        # Lost: no shown window of that name, or one that does not cover the 800x600 screen.
        lost = [round(s / 1000, 1) for s, w, x, y, width, height in windows
                if not w or x > 0 or y > 0 or x + width < 800 or y + height < 600]
        changed = [round(s / 1000, 1) for (s, w, *_), (_, before, *_) in zip(windows[1:], windows) if w != before]
        waits = [(a if a >= 0 else end) - s for s, a in answered]
        worst = max(range(len(waits)), key=waits.__getitem__) if waits else None
        rss = [r for _, r, _ in self.samples if r]
        warm = [r for t, r, _ in self.samples if r and t >= 120]
        cpu = [c for _, _, c in self.samples]
        pdfs = [n for n in os.listdir(self.work) if n.endswith(".pdf")]
        pages = {name: page_is_whole(os.path.join(self.work, name)) for name in PAGES}
        result = {
            "kind": self.kind, "seconds": self.seconds, "actions": self.actions, "prints_asked": self.prints,
            "pdf_files": len(pdfs), "ended_early": ended_early, "exit_code": code,
            "rss_kb_first": rss[0] if rss else None, "rss_kb_at_120s": warm[0] if warm else None,
            "rss_kb_last": rss[-1] if rss else None, "rss_kb_max": max(rss) if rss else None,
            "rss_kb_max_after_120s": max(warm) if warm else None,
            "cpu_percent_mean": round(sum(cpu) / len(cpu), 1) if cpu else None,
            "cpu_percent_max": round(max(cpu), 1) if cpu else None,
            "pings": len(waits), "ping_unanswered": sum(1 for _, a in answered if a < 0),
            "ping_worst_ms": waits[worst] if waits else None,
            "ping_worst_at_s": round(answered[worst][0] / 1000, 1) if waits else None,
            "window_lost_at_s": lost[:20], "window_lost_seconds": len(lost), "window_replaced_at_s": changed[:20],
            "key_probes": len(self.probes), "key_probes_failed": [t for t, a in self.probes if a is None],
            "key_probe_worst_s": max((a for _, a in self.probes if a is not None), default=None),
            "pages_broken": {k: v for k, v in pages.items() if v},
            "stderr_tail": err[-400:] if err else "",
        }
        with open(os.path.join(self.out, "samples.csv"), "w") as f:
            f.write("t,rss_kb,cpu_percent\n")
            for t, r, c in self.samples:
                f.write("%.1f,%d,%.1f\n" % (t, r, c))
        with open(os.path.join(self.out, "pings.txt"), "w") as f:
            for line in pings:
                f.write(" ".join(map(str, line)) + "\n")
        with open(os.path.join(self.out, "summary.json"), "w") as f:
            json.dump(result, f, indent=1)
        return result

    def close(self):
        self.program.kill()
        self.display.close()


def main():
    build, kind, seconds, seed, out = sys.argv[1:6]
    os.makedirs(out, exist_ok=True)
    soak = Soak(os.path.abspath(build), kind, int(seconds), int(seed), out)
    try:
        result = soak.run()
    finally:
        soak.close()
    print(json.dumps(result, indent=1))
    bad = (result["ended_early"] or result["exit_code"] != 0 or result["ping_unanswered"] or result["window_lost_seconds"]
           or result["key_probes_failed"] or result["pages_broken"])
    sys.exit(1 if bad else 0)


if __name__ == "__main__":
    main()
