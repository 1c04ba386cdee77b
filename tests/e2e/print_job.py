"""Printing on a real CUPS server, as a user would, on one build: Start, colour an area, then for
each print method choose it in Printing Options, press P, take the printer in the print dialog
and check the sheet that comes out (the native build also prints on a 600 dpi PDF queue and into
a PDF file); then press P with the print server stopped.

Usage: print_job.py BUILD_DIR native|wine
Saves the printed sheets as e2e-shots/print_job-KIND-*.png in the build folder.
"""

import collections
import os
import shutil
import subprocess
import sys
import tempfile
import time

import cups
import e2e

WINDOW = "^Tintamo"
QUEUE = "PSQ"
PDF_QUEUE = "PDFQ"
W, H = 660, 460
METHODS = [(0, "default"), (1, "alternate1"), (2, "alternate2")]

# Info dialog and Printing Options dialog, both 360x360 boxes at (220, 120).
INFO_PRINT_OPTIONS = (220 + 78 + 104, 120 + 136 + 23)
INFO_DONE = (220 + 78 + 104, 120 + 248 + 23)
OPTION_RADIO = [(220 + 78 + 12, 120 + 106 + 12 + 34 * n) for n in range(3)]
OPTIONS_OK = (220 + 128 + 48, 120 + 300 + 23)
RED_BUTTON = (12 + 22, 84 + 3 * 51 + 22)  # the fourth colour button on the left


def layout(option, x_page, y_page):
    """(x, y, width, height) of the framed picture in the printable area, as the program lays it out."""
    if option == 2:
        s = min(20, max(3, (y_page * 9 // 10) // (W + 6)))
        dh, dw = s * (W + 6), s * (H + 6)
        return (x_page - dw) // 2, (y_page - dh) // 2, dw, dh, s
    dh = (y_page // 4) * 3
    top = (y_page - dh) // 2
    frame = 4 if option == 0 else 3
    dw = (H + 2 * frame) * dh // (W + 2 * frame)
    return int((x_page - dw) / 2), top, dw, dh, 0


def sheet_point(option, lay, px, py):
    """The printed position of page pixel (px, py), relative to the printable area."""
    x, y, dw, dh, s = lay
    u, v = py, W - 1 - px  # turned a quarter: top edge on the left, right end at the top
    if option == 2:
        return x + s * (u + 3) + s // 2, y + s * (v + 3) + s // 2
    frame = 4 if option == 0 else 3
    return (x + int((u + frame + 0.5) * dw / (H + 2 * frame)),
            y + int((v + frame + 0.5) * dh / (W + 2 * frame)))


def page_areas(path):
    """The page's areas (4-connected blank pixels) as lists of (x, y), largest first."""
    width, height, _, _, indices = e2e.read_bmp_indices(path)
    blank = bytearray(1 if i else 0 for i in indices)  # 1-bit page: set bits are blank
    seen = bytearray(width * height)
    areas = []
    for start in range(width * height):
        if not blank[start] or seen[start]:
            continue
        seen[start] = 1
        queue, area = collections.deque([start]), []
        while queue:
            p = queue.popleft()
            area.append((p % width, p // width))
            x, y = p % width, p // width
            for q, ok in ((p - 1, x > 0), (p + 1, x < width - 1), (p - width, y > 0),
                          (p + width, y < height - 1)):
                if ok and blank[q] and not seen[q]:
                    seen[q] = 1
                    queue.append(q)
        areas.append(area)
    areas.sort(key=len, reverse=True)
    return areas


def interior(area, margin=6):
    """Points of the area whose whole neighbourhood of margin pixels is in the area too."""
    inside = set(area)
    return [(x, y) for (x, y) in area[::97]
            if all((x + dx, y + dy) in inside for dx in (-margin, 0, margin) for dy in (-margin, 0, margin))]


def rasterise(job, png=None, dpi=300):
    """The printed job (PostScript or PDF) at dpi as an Image, and a small PNG of it to look at."""
    raw = subprocess.run(["gs", "-q", "-dSAFER", "-dBATCH", "-dNOPAUSE", "-sDEVICE=ppmraw",
                          "-r%d" % dpi, "-sOutputFile=-", job], capture_output=True, check=True).stdout
    if png:
        subprocess.run(["gs", "-q", "-dSAFER", "-dBATCH", "-dNOPAUSE", "-sDEVICE=png16m", "-r40",
                        "-sOutputFile=" + png, job], capture_output=True, check=True)
    return e2e.read_ppm(raw)


def ink_bounds(sheet):
    """(left, top, right, bottom) of everything that is not white."""
    stride = sheet.width * 3
    left, top, right, bottom = sheet.width, None, 0, None
    for y in range(sheet.height):
        row = sheet.data[y * stride:(y + 1) * stride]
        stripped = row.lstrip(b"\xff")
        if not stripped:
            continue
        top = y if top is None else top
        bottom = y + 1
        left = min(left, (len(row) - len(stripped)) // 3)
        right = max(right, (len(row.rstrip(b"\xff")) + 2) // 3)
    return left, top, right, bottom


def near(a, b, tolerance=3):
    return all(abs(x - y) <= tolerance for x, y in zip(a, b))


def choose_method(display, window, printer_file, option):
    """Info, Printing Options, the method's radio button, OK, Done: each step waits until the
    screen shows its answer (and OK until the file holds the method)."""
    screen = display.settled_screenshot()
    display.key(window, "i")
    screen = display.changed_screenshot(screen)  # Info
    display.click(*INFO_PRINT_OPTIONS)
    screen = display.changed_screenshot(screen)  # Printing Options over it
    with open(printer_file, "rb") as f:
        stored = f.read(4)
    wanted = bytes([option, 0, 0, 0])
    display.click(*OPTION_RADIO[option])
    if stored != wanted:
        screen = display.changed_screenshot(screen)  # the check mark moved
    display.click(*OPTIONS_OK)
    screen = display.changed_screenshot(screen)  # Info again
    deadline = time.time() + 20
    while time.time() < deadline:
        with open(printer_file, "rb") as f:
            if f.read(4) == wanted:
                break
        time.sleep(0.05)
    display.click(*INFO_DONE)
    display.changed_screenshot(screen)  # the coloring screen


def answer_print_dialog(display, window, kind, keys=("Return",), shot=None, click=None):
    """Takes the printer the dialog offers first (the default queue), or what keys choose; with
    click, clicks there in the same breath, so that the click arrives while the page prints."""
    if kind == "wine":
        dialog = display.wait_window("^Print$", 30)
        time.sleep(0.5)
    else:
        dialog = window
        time.sleep(1.0)
    if shot:
        display.settled_screenshot().save_png(shot)
    if click:
        display.xdotool("windowfocus", "--sync", dialog, check=False)
        display.xdotool("key", "--clearmodifiers", *keys, "mousemove", click[0], click[1], "click", 1)
    else:
        display.key(dialog, *keys)


def wait_job(server, count, timeout=90):
    deadline = time.time() + timeout
    while time.time() < deadline:
        jobs = server.jobs()
        if len(jobs) >= count and server.wait_idle(5):
            return server.jobs()
        time.sleep(0.3)
    raise AssertionError("no print job %d within %d s: %s" % (count, timeout, server.log()[-800:]))


def check_sheet(sheet, option, printable, fill_rgb, coloured, blank):
    """Portrait, frame, size and place, colour and white, as the layout says."""
    px, py, pw, ph = printable
    lay = layout(option, pw, ph)
    x, y, dw, dh, _ = lay
    e2e.check(sheet.height > sheet.width and dh > dw, "not portrait: sheet %dx%d, picture %dx%d"
              % (sheet.width, sheet.height, dw, dh))
    want = (px + x, py + y, px + x + dw, py + y + dh)
    got = ink_bounds(sheet)
    e2e.check(all(abs(a - b) <= 2 for a, b in zip(got, want)),
              "picture at %s, the layout says %s" % (got, want))
    left, top, right, bottom = got
    for (fx, fy) in ((left + 2, (top + bottom) // 2), (right - 3, (top + bottom) // 2),
                     ((left + right) // 2, top + 2), ((left + right) // 2, bottom - 3)):
        e2e.check(max(sheet.pixel(fx, fy)) < 40, "frame not black at (%d, %d): %s" % (fx, fy, sheet.pixel(fx, fy)))
    for (ax, ay) in coloured:
        sx, sy = sheet_point(option, lay, ax, ay)
        got_rgb = sheet.pixel(px + sx, py + sy)
        e2e.check(near(got_rgb, fill_rgb, 6), "coloured area at page (%d, %d) printed %s, not %s"
                  % (ax, ay, got_rgb, fill_rgb))
    for (ax, ay) in blank:
        sx, sy = sheet_point(option, lay, ax, ay)
        got_rgb = sheet.pixel(px + sx, py + sy)
        e2e.check(min(got_rgb) >= 250, "blank area at page (%d, %d) printed %s, not white" % (ax, ay, got_rgb))


def main(build, kind):
    e2e.need("gs")
    if not cups.available():
        print("skipped: CUPS (cupsd, lpadmin, lpstat) is not installed")
        sys.exit(e2e.SKIP)
    if kind == "wine":
        e2e.need("wine")
        e2e.check(os.path.exists(os.path.join(build, "win32", "tintamo.exe")), "no tintamo.exe")
        e2e.prepare_wine(build)
    shots = e2e.shots_folder(build, "print_job", kind)
    display = e2e.Display()
    cups_dir = tempfile.mkdtemp(prefix="tintamo-cups-")
    workdir = e2e.working_folder(build)
    server = program = None
    try:
        server = cups.Server(cups_dir)
        server.add_queue(QUEUE, "ps", default=True)
        server.add_queue(PDF_QUEUE, "pdf")
        out = server.output(QUEUE)
        printable = (50, 50, 2379, 3408)  # A4 on generic.ppd: 12 pt margins at 300 dpi
        # A4 on the PDF printer's PPD at its 600 dpi: imageable area 18 36 577 806 (points).
        pdf_queue_printable = (150, 300, 4658, 6416)

        areas = page_areas(os.path.join(workdir, "compgam.tn7"))
        big = [a for a in areas if interior(a)]
        e2e.check(len(big) >= 2, "page 0 has fewer than two large areas")
        coloured_area, blank_area = big[1], big[0]
        coloured = interior(coloured_area)[:8]
        blank = interior(blank_area)[:8]
        click_x, click_y = coloured[len(coloured) // 2]
        # A blank point clicked while printing, clear of Wine's print dialog (top left, to 480x330).
        late_x, late_y = next((x, y) for (x, y) in interior(blank_area) if 70 + x > 520 or 70 + y > 360)

        program = e2e.Program(display, build, kind, workdir, server.env(e2e.documents_env(cups_dir, workdir)))
        window = display.wait_window(WINDOW)
        time.sleep(1.0)
        display.key(window, "Return")  # Start
        time.sleep(2.0)
        display.click(*RED_BUTTON)
        time.sleep(0.5)
        display.click(70 + click_x, 70 + click_y)
        time.sleep(0.5)
        screen = display.settled_screenshot(timeout=15)
        fill_rgb = screen.pixel(70 + click_x, 70 + click_y)
        blank_rgb = screen.pixel(70 + late_x, 70 + late_y)
        e2e.check(fill_rgb != blank_rgb, "the click coloured nothing")

        for n, (option, name) in enumerate(METHODS, 1):
            choose_method(display, window, os.path.join(workdir, "printer.dta"), option)
            with open(os.path.join(workdir, "printer.dta"), "rb") as f:
                e2e.check(f.read(4) == bytes([option, 0, 0, 0]), "printer.dta does not hold method %d" % option)
            display.key(window, "p")
            answer_print_dialog(display, window, kind,
                                shot=os.path.join(shots, "print_job-%s-dialog.png" % kind) if n == 1 else None,
                                click=(70 + late_x, 70 + late_y) if n == 1 else None)
            jobs = wait_job(server, n)
            if n == 1:
                after = display.settled_screenshot(timeout=15)
                e2e.check(after.pixel(70 + late_x, 70 + late_y) == blank_rgb,
                          "a click made while printing coloured the page: %s"
                          % (after.pixel(70 + late_x, 70 + late_y),))
            e2e.check(len(jobs) == n, "expected %d jobs, the server has %s" % (n, jobs))
            title, pages = jobs[max(jobs)]
            e2e.check(title == "Tintamo: Printing", "job title %r" % title)
            e2e.check(pages == 1, "the job has %d pages" % pages)
            kept = os.path.join(cups_dir, "job-%s.ps" % name)
            shutil.copy(out, kept)
            sheet = rasterise(kept, os.path.join(shots, "print_job-%s-%s.png" % (kind, name)))
            check_sheet(sheet, option, printable, fill_rgb, coloured, blank)
            print("%s, %s: one page titled %r, picture at %s, area coloured %s" % (kind, name, title, ink_bounds(sheet), fill_rgb))

        # Cancel prints nothing, and the program takes input again.
        display.key(window, "p")
        answer_print_dialog(display, window, kind, ("Escape",))
        time.sleep(3.0)
        e2e.check(server.wait_idle(10) and len(server.jobs()) == len(METHODS), "Cancel printed: %s" % server.jobs())

        if kind == "native":
            # The chooser's second entry is the PDF queue: Alternate 2 at 600 dpi.
            display.key(window, "p")
            answer_print_dialog(display, window, kind, ("Tab", "Return"))
            jobs = wait_job(server, len(METHODS) + 1)
            title, pages = jobs[max(jobs)]
            e2e.check((title, pages) == ("Tintamo: Printing", 1), "PDF queue job %r, %d pages" % (title, pages))
            sheet = rasterise(server.output(PDF_QUEUE), os.path.join(shots, "print_job-native-pdf-queue.png"), 600)
            check_sheet(sheet, 2, pdf_queue_printable, fill_rgb, coloured, blank)
            print("native, PDF queue at 600 dpi: picture at %s" % (ink_bounds(sheet),))

            # The third entry is the PDF file: A4 at 300 dpi to the edges.
            display.key(window, "p")
            answer_print_dialog(display, window, kind, ("Tab", "Tab", "Return"))
            pdf = os.path.join(workdir, "Tintamo - Computer Game.pdf")
            deadline = time.time() + 30
            while time.time() < deadline and not os.path.exists(pdf):
                time.sleep(0.2)
            time.sleep(1.0)
            # The program says once where the picture is; Enter closes its box.
            display.settled_screenshot().save_png(os.path.join(shots, "print_job-native-pdf-file-box.png"))
            display.key(window, "Return")
            time.sleep(1.0)
            sheet = rasterise(pdf, os.path.join(shots, "print_job-native-pdf-file.png"))
            e2e.check((sheet.width, sheet.height) == (2480, 3508), "PDF sheet %dx%d" % (sheet.width, sheet.height))
            check_sheet(sheet, 2, (0, 0, 2480, 3508), fill_rgb, coloured, blank)
            e2e.check(len(server.jobs()) == len(METHODS) + 1, "the PDF file also went to the server")
            print("native, PDF file: picture at %s" % (ink_bounds(sheet),))

        # The print server stops: the native chooser offers only the PDF file (Esc cancels it);
        # Wine's dialog still lists the queue, and printing on it fails. Nothing breaks.
        server.stop()
        display.key(window, "p")
        time.sleep(2.0)
        shot = display.settled_screenshot()
        shot.save_png(os.path.join(shots, "print_job-%s-dialog-no-server.png" % kind))
        if kind == "native":
            # One entry, the PDF file (sky blue, 264..314), then Cancel (grey, 340..390): with a
            # printer listed the first entry would end at 283 and the second begin at 295.
            e2e.check(shot.pixel(235, 289) == (125, 200, 255) and shot.pixel(320, 365) == (225, 225, 230),
                      "the chooser does not show the PDF file alone: %s %s"
                      % (shot.pixel(235, 289), shot.pixel(320, 365)))
        if kind == "wine":
            display.key(display.wait_window("^Print$"), "Return")
            time.sleep(3.0)
            for title in ("^Print", "rror"):  # a box telling of the failure, if any
                if display.has_window(title):
                    display.key(display.wait_window(title), "Escape")
                    time.sleep(0.8)
        else:
            display.key(window, "Escape")
        time.sleep(1.0)
        display.screenshot().save_png(os.path.join(shots, "print_job-%s-server-stopped.png" % kind))
        e2e.check(program.proc.poll() is None, "the program ended when the print server was gone")
        display.key(window, "alt+F4")
        time.sleep(2.0)
        if program.proc.poll() is None:  # the ending screen
            display.key(window, "Return")
        code, _, err = program.wait(30)
        e2e.check(code == 0, "exit code %d: %s" % (code, err[-500:]))
        print("print job (%s): three methods printed as laid out; stopped server handled" % kind)
    finally:
        if program:
            program.kill()
        if server:
            server.stop()
        display.close()
        shutil.rmtree(cups_dir, ignore_errors=True)
        shutil.rmtree(workdir, ignore_errors=True)


if __name__ == "__main__":
    e2e.run_scenario(main)
