"""Prints the one table of figures and budgets from what run.sh left in its output folder, and
the size of the browser program in the build folder that holds it.

  report.py OUT

Benchmarks ran with repetitions; each figure is the fastest repetition (the least disturbed by
other work on the machine), and every ratio compares figures of the same run."""
import gzip
import json
import os
import re
import statistics
import sys

# Bytes a spread reads and writes per pixel: the page byte read and written, the queue entry
# (two 32-bit coordinates) written and read; the clear adds its mask byte set beforehand, read
# and written.
FILL_BYTES_PER_PIXEL = 1 + 1 + 8 + 8
CLEAR_BYTES_PER_PIXEL = FILL_BYTES_PER_PIXEL + 3


def load_benchmarks(path):
    """name -> fastest repetition (the benchmark's JSON entry)."""
    if not os.path.exists(path):
        return {}
    with open(path) as f:
        entries = json.load(f).get("benchmarks", [])
    best = {}
    for entry in entries:
        if entry.get("run_type") != "iteration" or entry.get("error_occurred"):
            continue
        name = entry.get("run_name", entry["name"])
        if name not in best or entry["real_time"] < best[name]["real_time"]:
            best[name] = entry
    return best


def ns(entry):
    scale = {"ns": 1, "us": 1e3, "ms": 1e6, "s": 1e9}[entry.get("time_unit", "ns")]
    return entry["real_time"] * scale


class Table:
    def __init__(self):
        self.rows = []

    def add(self, figure, value, budget="", met=None):
        verdict = "" if met is None else ("met" if met else "MISSED")
        self.rows.append((figure, value, budget, verdict))

    def print(self):
        widths = [max(len(str(r[i])) for r in self.rows + [("figure", "value", "budget", "")]) for i in range(4)]
        line = "  ".join("%-*s" % (w, h) for w, h in zip(widths, ("figure", "value", "budget", "")))
        print(line.rstrip())
        print("-" * len(line))
        for row in self.rows:
            print("  ".join("%-*s" % (w, c) for w, c in zip(widths, row)).rstrip())


def spread_rows(table, coloring):
    bandwidth = coloring.get("memory_bandwidth/real_time", {}).get("bytes_per_second")
    if bandwidth:
        table.add("memory bandwidth (memcpy 256 MiB, read + written)", "%.1f GB/s" % (bandwidth / 1e9))
    for kind, bytes_per_pixel in (("fill", FILL_BYTES_PER_PIXEL), ("clear", CLEAR_BYTES_PER_PIXEL)):
        for page in ("open", "winding"):
            core = coloring.get("%s_core/%s" % (kind, page))
            plain = coloring.get("%s_plain/%s" % (kind, page))
            whole = coloring.get("%s_null_driver/%s" % (kind, page))
            if not core or not plain:
                continue
            per_pixel = core["per_pixel"] * 1e9
            ratio = ns(core) / ns(plain)
            label = "%s %s page (%d px)" % (kind, page, core["pixels"])
            table.add(label + ": core per pixel", "%.2f ns" % per_pixel)
            table.add(label + ": core / plain BFS", "%.2fx" % ratio, "<= 1.5x", ratio <= 1.5)
            if bandwidth:
                at_bandwidth = bytes_per_pixel / bandwidth * 1e9
                table.add(label + ": core / bytes at bandwidth", "%.1fx (%d B/px)" % (per_pixel / at_bandwidth,
                                                                                     bytes_per_pixel))
            if whole:
                table.add(label + ": whole function, null driver, per pixel", "%.1f ns" % (whole["per_pixel"] * 1e9))


TIMER_CASES = (("idle", "idle"), ("idle_user", "idle, as user nobody"), ("loaded", "every core busy"),
               ("loaded_user", "every core busy, as user nobody"))


def timer_rows(table, out):
    for case, title in TIMER_CASES:
        path = os.path.join(out, "timer_%s.txt" % case)
        if not os.path.exists(path):
            continue
        with open(path) as f:
            text = f.read()
        late = re.search(r"median ([-\d.]+) p99 ([-\d.]+) max ([-\d.]+)", text)
        drift = re.search(r"drift_ms ([-\d.]+)", text)
        count = re.search(r"seconds (\d+) callbacks (\d+) (?:due|expected) (\d+)", text)
        over = re.search(r"over_1ms (\d+) over_4ms (\d+)", text)
        policy = re.search(r"class (\w+)", text)
        sending = re.search(r"sending_ms p99 ([-\d.]+) max ([-\d.]+)", text)
        load = re.search(r"load_average ([\d.]+) ([\d.]+)", text)
        if not late or not drift or not count:
            table.add("timer %s" % title, "no result")
            continue
        label = "timer 1 ms, %s s, %s" % (count.group(1), title)
        if policy:
            label += " (class %s)" % policy.group(1)
        p99, top, d = float(late.group(2)), float(late.group(3)), float(drift.group(1))
        missed = max(0, int(count.group(3)) - int(count.group(2)))
        table.add(label + ": lateness median / p99 / max", "%s / %s / %s ms" % late.groups(),
                  "p99 < 1, max < 4 ms", p99 < 1 and top < 4)
        if over:
            table.add("  callbacks over 1 ms / over 4 ms late", "%s / %s" % over.groups())
        if sending:
            table.add("  time in midiOutShortMsg p99 / max", "%s / %s ms" % sending.groups())
        if load:
            table.add("  load average (1 min) before / after", "%s / %s" % load.groups())
        table.add("  drift; callbacks missed", "%.3f ms; %d of %s" % (d, missed, count.group(3)),
                  "drift 0", abs(d) < 0.1 and missed == 0)


def median(values):
    return statistics.median(values) if values else None


STEPS = (("to_main", "process start -> main"), ("video", "SDL video and window"), ("fonts", "fonts"),
         ("to_first_frame", "last of these -> first frame"), ("first_frame", "launch -> first frame"),
         ("audio_before_complete", "audio device and libraries loaded, before the complete intro"),
         ("loaded_after_complete", "libraries loaded after the complete intro"))


def program_rows(table, program):
    startup = program.get("startup", {})
    intro = median(startup.get("launch_to_intro_ms", []))
    if intro is not None:
        runs = len(startup["launch_to_intro_ms"])
        bare = median(startup.get("bare_window_launch_to_first_frame_ms", []))
        peer = median(startup.get("peer_launch_to_first_frame_ms", []))
        table.add("launch -> first complete intro frame (median of %d)" % runs, "%.0f ms" % intro)
        if bare:
            table.add("  / bare SDL2 window's launch -> first frame (%.0f ms)" % bare, "%.2fx" % (intro / bare),
                      "<= 1.15x", intro <= 1.15 * bare)
        if peer:
            table.add("  against the peer's launch -> first frame (%.0f ms)" % peer, "%.0f ms" % intro,
                      "< peer", intro < peer)
        for key, label in STEPS:
            values = [step[key] for step in startup.get("steps_ms", [])]
            if values:
                table.add("  start step: %s (median)" % label, "%.1f ms" % median(values))
        table.add("Start click -> first coloring-screen frame", "%.0f ms" % median(
            startup["start_click_to_first_coloring_frame_ms"]))
        complete = median(startup["start_click_to_complete_coloring_frame_ms"])
        table.add("Start click -> complete coloring screen", "%.0f ms" % complete, "<= 150 ms", complete <= 150)
    memory = program.get("memory", {})
    if memory.get("peak_rss_kb"):
        peak = memory["peak_rss_kb"] / 1024
        table.add("peak RSS, music playing, 100 page turns", "%.1f MiB" % peak, "< 60 MB", peak * 1.048576 < 60)
        peer = program.get("peer_memory", {}).get("peak_rss_kb")
        if peer:
            table.add("  / the peer's peak RSS on its first screen (%.1f MiB)" % (peer / 1024),
                      "%.2fx" % (memory["peak_rss_kb"] / peer), "<= 0.3x", memory["peak_rss_kb"] <= 0.3 * peer)
        parts = memory.get("rss_music_parts_kb")
        if parts:
            table.add("  RSS with music: anonymous / files / shared (X11 image)", "%.1f / %.1f / %.1f MiB" % (
                parts["RssAnon"] / 1024, parts["RssFile"] / 1024, parts["RssShmem"] / 1024))
        growth = (memory["rss_after_100_turns_kb"] - memory["rss_after_10_turns_kb"]) / 1024
        table.add("RSS after 10 / 100 page turns", "%.1f / %.1f MiB" % (memory["rss_after_10_turns_kb"] / 1024,
                                                                     memory["rss_after_100_turns_kb"] / 1024),
                  "no growth", growth < 0.5)
    idle = program.get("idle", {})
    for screen in ("intro", "coloring"):
        for music in ("off", "on"):
            share = idle.get("%s_music_%s_cpu_percent" % (screen, music))
            if share is None:
                continue
            table.add("CPU over 30 s, %s screen, music %s" % (screen, music), "%.2f %% of a core" % share,
                      "< 1 %" if music == "off" else "", share < 1 if music == "off" else None)
    peer_idle = program.get("peer_idle", {}).get("first_screen_cpu_percent")
    if peer_idle is not None:
        table.add("CPU over 30 s, the peer on its first screen", "%.2f %% of a core" % peer_idle)
    turns = program.get("turns", {}).get("key_to_new_page_frame_ms", [])
    if turns:
        table.add("page turn, key -> new page frame (median of %d; includes the 125 ms button flash)" % len(turns),
                  "%.0f ms" % median(turns))


def fill_rows(table, fills):
    native, wine = fills.get("native", {}), fills.get("wine", {})
    for name in native:
        if name not in wine:
            continue
        kind, page = name.split("_", 1)
        what = "%s, %s" % (kind, page.replace("largest_", "largest area of ").replace("whole_page", "whole page"))
        if "pixels" in native[name]:
            what += " (%d px)" % native[name]["pixels"]
        ratio = wine[name]["ms"] / native[name]["ms"]
        table.add(what + ": native / Wine", "%.0f / %.0f ms (%.2fx)" % (native[name]["ms"], wine[name]["ms"], ratio),
                  "Wine <= 1.5x", ratio <= 1.5)


# The browser program's download, its sound font and synth apart.
WEB_SIZE_BUDGET = 1000000


def web_size_rows(table, web):
    files = [os.path.join(web, name) for name in ("tintamo.wasm", "tintamo.js")]
    if not all(os.path.exists(f) for f in files):
        return
    size = 0
    for f in files:
        with open(f, "rb") as data:
            size += len(gzip.compress(data.read(), 9))
    table.add("browser program: tintamo.wasm + tintamo.js gzipped", "%d bytes" % size,
              "<= %d bytes" % WEB_SIZE_BUDGET, size <= WEB_SIZE_BUDGET)
    languages = os.path.join(web, "lang")
    if os.path.isdir(languages):
        sizes = ["%s %d" % (name, os.path.getsize(os.path.join(languages, name))) for name in sorted(os.listdir(languages))]
        table.add("browser program: each language file (lang/, fetched for its language)", ", ".join(sizes) + " bytes")


def main():
    out = sys.argv[1]
    table = Table()
    spread_rows(table, load_benchmarks(os.path.join(out, "coloring.json")))
    for driver in ("null", "sdl"):
        peek = load_benchmarks(os.path.join(out, "message_%s.json" % driver)).get("peek_message_empty")
        if peek:
            table.add("PeekMessageA, empty queue, %s driver" % driver, "%.1f ns" % ns(peek), "< 100 ns", ns(peek) < 100)
    frame = load_benchmarks(os.path.join(out, "frame.json"))
    for name, label, budget in (("frame_to_screen/iterations:150/manual_time", "frame: BlitPage + present, 1920x1080",
                                 2e6),
                                ("frame_blit_only", "frame: BlitPage alone (into a memory DC)", None),
                                ("frame_present_only/iterations:150/manual_time", "frame: driver present alone",
                                 None)):
        if name in frame:
            t = ns(frame[name])
            table.add(label, "%.2f ms" % (t / 1e6), "< 2 ms" if budget else "", t < budget if budget else None)
    access = load_benchmarks(os.path.join(out, "access.json"))
    for name, label in (("access_scan_step/iterations:200/manual_time", "focus ring: a scan step, 1920x1080"),
                        ("access_keys_move/iterations:200/manual_time", "focus ring: an arrow's move, 1920x1080")):
        if name in access:
            t = ns(access[name])
            table.add(label, "%.2f ms" % (t / 1e6), "< 2 ms", t < 2e6)
    pages = load_benchmarks(os.path.join(out, "pages.json"))
    for name, label in (("load_page/1-bit", "LoadPage, 1-bit file"), ("load_page/8-bit", "LoadPage, 8-bit file"),
                        ("save_page/real_time", "SavePage (temporary file, flush, rename)"),
                        ("next_page/real_time", "NextPage (store, read, blit, title), null driver")):
        if name in pages:
            table.add(label, "%.3f ms" % (ns(pages[name]) / 1e6))
    program = os.path.join(out, "program.json")
    if os.path.exists(program):
        with open(program) as f:
            program_rows(table, json.load(f))
    fills = os.path.join(out, "fills.json")
    if os.path.exists(fills):
        with open(fills) as f:
            fill_rows(table, json.load(f))
    timer_rows(table, out)
    web_size_rows(table, os.path.join(os.path.dirname(os.path.abspath(out)), "web"))
    table.print()


if __name__ == "__main__":
    main()
