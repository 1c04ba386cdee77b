"""The Windows installer as a school uses it, under Wine in a 32-bit prefix of its own: a silent
install, the Start-menu entry started as the shell starts it, the pupil's own folder made and
filled, a fill kept there across a restart, the launcher's rules for files already there, a
newer installer over the old one, and a silent removal that leaves the pupil's pages.

Usage: desktop_msi.py BUILD_DIR
"""

import atexit
import os
import shutil
import struct
import subprocess
import sys
import tempfile
import time
import uuid

import coloring
import e2e
import screens

WINDOW = "^Tintamo 7$"
BOX = "^Tintamo$"
VERSION = "1.0.0"
NEWER = "1.0.1"
PROGRAM_DIR = r"C:\Program Files\Tintamo"
LAUNCHER = PROGRAM_DIR + r"\tintamo-launcher.exe"
PAGES = ["compgam.tn7", "dollhous.tn7", "farmset.tn7", "stuffed.tn7", "tricycle.tn7", "buy_me7.tn7"]
FRESH = PAGES + ["kroma7.mid"]  # at least these; the settings file as well where the build has one
UNINSTALL = r"HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall"
PRODUCTS = r"HKLM\Software\Classes\Installer\Products"
STORED_PAGE = 304678  # an 8-bit page as the program writes it


class Wine:
    """Runs Windows programs in the test's own prefix, on the test's display. The menu builder is
    off, so that the Start-menu entry makes no menu entry of the machine's own user."""

    def __init__(self, build, prefix, display):
        self.prefix = prefix
        self.env = dict(display.env, **e2e.wine_env(build, prefix))
        self.env["WINEDLLOVERRIDES"] += ";winemenubuilder.exe=d"

    def run(self, *args, cwd=None, timeout=120):
        return subprocess.run(["wine", *args], env=self.env, cwd=cwd, timeout=timeout,
                              capture_output=True, text=True, errors="replace")

    def start(self, *args):
        """A program that starts the program: its output is not waited for, the program would
        hold it open."""
        return subprocess.run(["wine", *args], env=self.env, timeout=120, stdout=subprocess.DEVNULL,
                              stderr=subprocess.DEVNULL).returncode

    def unix(self, path):
        e2e.check(path[:3].upper() == "C:\\", "not on drive C: %r" % path)
        return os.path.join(self.prefix, "drive_c", *path[3:].split("\\"))

    def folders(self, *names):
        """The Windows paths of environment variables (LOCALAPPDATA, ...), as Wine sets them."""
        line = "&".join("echo %%%s%%" % n for n in names)
        out = [l.strip() for l in self.run("cmd", "/c", line).stdout.splitlines() if l.strip()]
        e2e.check(len(out) == len(names), "cmd answered %r" % out)
        return out

    def registry(self, key):
        """The values under key and its subkeys, as {subkey: {name: value}}."""
        out = self.run("reg", "query", key, "/s").stdout
        keys, current = {}, None
        for line in out.splitlines():
            if line.startswith("HKEY_"):
                current = keys.setdefault(line.strip(), {})
            elif current is not None and line.strip():
                parts = line.strip().split(None, 2)
                current[parts[0]] = parts[2] if len(parts) == 3 else ""
        return keys

    def wait_idle(self):
        """Until every program of the prefix has ended."""
        subprocess.run(["wineserver", "-w"], env=self.env, timeout=60)

    def stop(self):
        subprocess.run(["wineserver", "-k"], env=self.env, timeout=60)


def read_shortcut(path):
    """The target, working folder and icon of a .lnk file (the shell link format: header, item
    list, link info with the local path, then counted strings)."""
    with open(path, "rb") as f:
        raw = f.read()
    e2e.check(struct.unpack_from("<I", raw, 0)[0] == 0x4C, "%s is no shell link" % path)
    flags = struct.unpack_from("<I", raw, 20)[0]
    pos, link = 76, {}
    if flags & 0x1:  # an item list
        pos += 2 + struct.unpack_from("<H", raw, pos)[0]
    if flags & 0x2:  # link info
        size, _, info_flags, _, base = struct.unpack_from("<IIIII", raw, pos)
        if info_flags & 0x1:
            link["target"] = raw[pos + base:raw.index(b"\0", pos + base)].decode("latin-1")
        pos += size
    for bit, name in ((0x4, "description"), (0x8, "relative"), (0x10, "folder"), (0x20, "arguments"),
                      (0x40, "icon")):
        if flags & bit:
            count = struct.unpack_from("<H", raw, pos)[0]
            pos += 2
            width = 2 if flags & 0x80 else 1
            text = raw[pos:pos + count * width].decode("utf-16-le" if width == 2 else "latin-1")
            pos += count * width
            link[name] = text.rstrip("\0")  # Wine counts the terminating zero too
    return link


def read(path):
    with open(path, "rb") as f:
        return f.read()


def install(wine, msi):
    result = wine.run("msiexec", "/i", os.path.basename(msi), "/qn", cwd=os.path.dirname(msi))
    e2e.check(result.returncode == 0, "msiexec /i %s: %d %s" % (msi, result.returncode, result.stderr[-300:]))


def tintamo_entries(wine):
    return [values for values in wine.registry(UNINSTALL).values() if values.get("DisplayName") == "Tintamo"]


def newer_package(build, folder):
    """The same package as a newer version: the build's own source with another version and
    product code."""
    msi = os.path.join(folder, "tintamo-%s.msi" % NEWER)
    subprocess.run(["wixl", "-a", "x86", "-D", "Version=" + NEWER, "-D", "ProductCode=%s" % uuid.uuid4(),
                    "-o", msi, "tintamo.wxs"], cwd=os.path.join(build, "msi"), check=True,
                   capture_output=True)
    return msi


def run_to_end(display, window):
    """Closes the program as a child does, Alt+F4 and the ending screen's OK."""
    display.key(window, "alt+F4")
    time.sleep(0.5)
    display.settled_screenshot()
    display.key(window, "Return")
    deadline = time.time() + 30
    while display.has_window(WINDOW):
        e2e.check(time.time() < deadline, "the program did not end")
        time.sleep(0.2)


def start_from_menu(wine, shortcut):
    """As the shell starts a Start-menu entry: the link, opened."""
    code = wine.start("start", "/unix", shortcut)
    e2e.check(code == 0, "start %s: %d" % (shortcut, code))


def check_installed(wine, build, shortcut):
    program = wine.unix(PROGRAM_DIR)
    for name, built in (("tintamo.exe", "win32/tintamo.exe"), ("tintamo-launcher.exe", "win32/tintamo-launcher.exe"),
                        ("README.txt", "msi/README.txt")):
        e2e.check(read(os.path.join(program, name)) == read(os.path.join(build, built)), "%s differs" % name)
    fresh = os.listdir(os.path.join(program, "fresh"))
    e2e.check(set(FRESH) <= set(fresh), "fresh holds %s" % fresh)
    for name in fresh:
        e2e.check(read(os.path.join(program, "fresh", name)) == read(os.path.join(build, "play", name)),
                  "fresh\\%s differs from the build's" % name)
    entries = tintamo_entries(wine)
    e2e.check(len(entries) == 1, "%d uninstaller entries" % len(entries))
    entry = entries[0]
    e2e.check(entry.get("Publisher") == "Tintamo team" and entry.get("DisplayVersion") == VERSION,
              "uninstaller entry: %s" % entry)
    products = [v for v in wine.registry(PRODUCTS).values() if v.get("ProductName") == "Tintamo"]
    e2e.check(len(products) == 1, "%d per-machine products" % len(products))
    icon = wine.unix(products[0].get("ProductIcon", "?"))
    e2e.check(os.path.exists(icon) and read(icon) == read(os.path.join(build, "assets", "TNTIcon.ico")),
              "the uninstaller's icon is not the program's: %s" % products[0])
    link = read_shortcut(shortcut)
    e2e.check(link.get("target", "").lower() == LAUNCHER.lower(), "the entry starts %s" % link)
    e2e.check(link.get("folder", "").rstrip("\\").lower() == PROGRAM_DIR.lower(), "the entry's folder: %s" % link)
    e2e.check(read(wine.unix(link["icon"])) == read(icon), "the entry's icon: %s" % link)


def wait_intro(display, build):
    """The program's window with its intro screen; the window and the screenshot."""
    window = display.wait_window(WINDOW, 60)
    intro = display.settled_screenshot()
    x, y, w, h = screens.START_BUTTON
    bad = intro.differences(screens.intro_screen(build).crop(x, y, w, h), x, y)
    e2e.check(not bad, "the intro's Start button differs at %d pixels" % len(bad))
    return window, intro


def press_start(display):
    x, y, w, h = screens.START_BUTTON
    display.click(x + w // 2, y + h // 2)
    return display.settled_screenshot()


def check_launcher_rules(wine, display, home, outside):
    """Files already in the pupil's folder: a page of the child's own, a removed page, links into
    another folder; and a folder that cannot be made. The launcher is started directly here, to
    see its exit code."""
    own = os.path.join(home, "farmset.tn7")
    with open(own, "wb") as f:
        f.write(b"T7 a page of the child's own")
    os.remove(os.path.join(home, "stuffed.tn7"))
    kept_target = os.path.join(outside, "kept")
    with open(kept_target, "wb") as f:
        f.write(b"not a page")
    os.remove(os.path.join(home, "dollhous.tn7"))
    os.symlink(kept_target, os.path.join(home, "dollhous.tn7"))
    os.remove(os.path.join(home, "tricycle.tn7"))
    os.symlink(os.path.join(outside, "gone"), os.path.join(home, "tricycle.tn7"))

    code = wine.start(LAUNCHER)
    e2e.check(code == 0, "the launcher ended with %d" % code)
    display.wait_window(WINDOW, 60)
    e2e.check(read(own) == b"T7 a page of the child's own", "the child's own page was replaced")
    e2e.check(read(os.path.join(home, "stuffed.tn7")) == read(os.path.join(wine.unix(PROGRAM_DIR), "fresh", "stuffed.tn7")),
              "the removed page did not come back fresh")
    e2e.check(read(kept_target) == b"not a page" and os.path.islink(os.path.join(home, "dollhous.tn7")),
              "a link to a file elsewhere was written through or replaced")
    # Wine sees no file behind a link that leads nowhere, so there the page takes the link's
    # place; nothing is ever written where the link points.
    e2e.check(os.listdir(outside) == ["kept"], "something was written outside the folder: %s" % os.listdir(outside))
    e2e.check(not [n for n in os.listdir(home) if ".new" in n], "a temporary copy was left: %s" % os.listdir(home))
    return own


def check_unusable_folder(wine, display, home, shots):
    """The pupil's folder is a file: the launcher says so in a box, starts nothing and fails."""
    os.rename(home, home + ".saved")
    open(home, "w").close()
    try:
        launcher = subprocess.Popen(["wine", LAUNCHER], env=wine.env, stdout=subprocess.DEVNULL,
                                    stderr=subprocess.DEVNULL)
        box = display.wait_window(BOX, 60)
        display.settled_screenshot().save_png(os.path.join(shots, "desktop_msi-box.png"))
        display.key(box, "Return")
        code = launcher.wait(30)
        e2e.check(code == 1, "the launcher ended with %d after its box" % code)
        time.sleep(1)
        e2e.check(not display.has_window(WINDOW), "the program started without its folder")
    finally:
        os.remove(home)
        os.rename(home + ".saved", home)


def main(build):
    msi = os.path.join(build, "tintamo-%s.msi" % VERSION)
    if not os.path.exists(msi):
        print("skipped: no %s (the build was made without tintamo.exe or wixl)" % os.path.basename(msi))
        sys.exit(e2e.SKIP)
    e2e.need("wine", "wixl")
    prefix = os.path.join(build, "wine-msi")
    shutil.rmtree(prefix, ignore_errors=True)
    e2e.prepare_wine(build, prefix)
    display = e2e.Display()
    wine = Wine(build, prefix, display)
    shots = e2e.shots_folder(build)
    outside = tempfile.mkdtemp(prefix="tintamo-outside-")
    atexit.register(shutil.rmtree, outside, True)
    try:
        local, roaming, common = [wine.unix(p) for p in wine.folders("LOCALAPPDATA", "APPDATA", "ProgramData")]
        home = os.path.join(local, "Tintamo")
        # Windows puts a per-machine package's entry into the menu of every user; Wine into the
        # menu of the user who installs it.
        menus = [os.path.join(base, "Microsoft", "Windows", "Start Menu", "Programs", "Tintamo.lnk")
                 for base in (common, roaming)]

        install(wine, msi)
        shortcut = next((m for m in menus if os.path.exists(m)), None)
        e2e.check(shortcut, "no Start-menu entry in %s" % menus)
        check_installed(wine, build, shortcut)
        e2e.check(not os.path.exists(home), "the install made the pupil's folder")

        # First start from the menu: the folder is made and filled, the intro shows, a fill is stored.
        start_from_menu(wine, shortcut)
        window, intro = wait_intro(display, build)
        intro.save_png(os.path.join(shots, "desktop_msi-intro.png"))
        fresh = os.path.join(wine.unix(PROGRAM_DIR), "fresh")
        e2e.check(sorted(os.listdir(home)) == sorted(os.listdir(fresh)), "the pupil's folder holds %s" % os.listdir(home))
        for name in os.listdir(fresh):
            e2e.check(read(os.path.join(home, name)) == read(os.path.join(fresh, name)), "%s is no fresh copy" % name)
        press_start(display)
        area, _ = coloring.fill_biggest_area(display, screens.page_image(os.path.join(fresh, PAGES[0])))
        run_to_end(display, window)
        wine.wait_idle()
        page = os.path.join(home, PAGES[0])
        stored = read(page)
        e2e.check(len(stored) == STORED_PAGE, "the page in the pupil's folder holds %d bytes" % len(stored))

        # Second start: the coloured page is kept and shown.
        start_from_menu(wine, shortcut)
        window, _ = wait_intro(display, build)
        shot = press_start(display)
        shot.save_png(os.path.join(shots, "desktop_msi-kept.png"))
        coloring.check_area(shot, area, coloring.COLOR_153, "after a restart")
        run_to_end(display, window)
        wine.wait_idle()

        own = check_launcher_rules(wine, display, home, outside)
        run_to_end(display, display.wait_window(WINDOW))
        wine.wait_idle()
        check_unusable_folder(wine, display, home, shots)
        pupil = {name: read(os.path.join(home, name)) for name in os.listdir(home)
                 if not os.path.islink(os.path.join(home, name))}
        e2e.check(pupil[PAGES[0]] == stored, "the coloured page changed")

        # The same package pushed again, then a newer one that replaces it: the pupil's files stay.
        install(wine, msi)
        e2e.check(len(tintamo_entries(wine)) == 1, "the same package twice: %d entries" % len(tintamo_entries(wine)))
        after = {name: read(os.path.join(home, name)) for name in pupil}
        e2e.check(after == pupil, "the same package again changed the pupil's files")
        newer = newer_package(build, outside)
        install(wine, newer)
        entries = tintamo_entries(wine)
        e2e.check([e.get("DisplayVersion") for e in entries] == [NEWER],
                  "after the newer package the uninstaller lists %s" % [e.get("DisplayVersion") for e in entries])
        after = {name: read(os.path.join(home, name)) for name in pupil}
        e2e.check(after == pupil, "the newer package changed the pupil's files")

        # Silent removal: the program, its menu entry and its uninstaller entry go; the pages stay.
        result = wine.run("msiexec", "/x", os.path.basename(newer), "/qn", cwd=outside)
        e2e.check(result.returncode == 0, "msiexec /x: %d" % result.returncode)
        e2e.check(not os.path.exists(wine.unix(PROGRAM_DIR)), "the program folder is left")
        e2e.check(not os.path.exists(shortcut), "the Start-menu entry is left")
        e2e.check(not tintamo_entries(wine), "the uninstaller entry is left")
        after = {name: read(os.path.join(home, name)) for name in pupil}
        e2e.check(after == pupil, "the removal changed the pupil's files")
        e2e.check(read(own) == b"T7 a page of the child's own", "the child's own page went")
        print("msi: silent install, Start-menu entry, the pupil's folder made and kept, "
              "a newer package over it and a silent removal as expected")
    finally:
        wine.stop()
        display.close()
        shutil.rmtree(prefix, ignore_errors=True)


if __name__ == "__main__":
    e2e.run_scenario(main)
