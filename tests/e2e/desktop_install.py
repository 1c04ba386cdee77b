"""The Linux install: cmake --install into a fresh prefix, the launcher's first run and its
no-overwrite rule, the Debian package made from the same install, and the README's package
lines as they are written.

Usage: desktop_install.py BUILD_DIR install|launcher|package|readme
"""

import atexit
import os
import shutil
import struct
import subprocess
import tempfile

import e2e

SOURCE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..")
FRESH = ["compgam.tn7", "dollhous.tn7", "farmset.tn7", "stuffed.tn7", "tricycle.tn7",
         "buy_me7.tn7", "kroma7.mid", "tintamo.ini"]
ICON_SIZES = [16, 22, 24, 32, 48, 64, 128, 256]

# Stands in for the program: notes where it runs and what the folder holds, then ends.
FAKE_PROGRAM = """#!/bin/sh
pwd > "$TINTAMO_TEST_NOTES"
ls >> "$TINTAMO_TEST_NOTES"
"""


def temporary(prefix):
    folder = tempfile.mkdtemp(prefix=prefix)
    atexit.register(shutil.rmtree, folder, True)
    return folder


def install(build, prefix):
    subprocess.run(["cmake", "--install", build, "--prefix", prefix], check=True,
                   stdout=subprocess.DEVNULL)


def png_size(path):
    with open(path, "rb") as f:
        head = f.read(24)
    e2e.check(head[:8] == b"\x89PNG\r\n\x1a\n", "%s is not a PNG" % path)
    return struct.unpack(">II", head[16:24])


def desktop_entry(path):
    fields = {}
    with open(path) as f:
        for line in f:
            if "=" in line:
                key, value = line.rstrip("\n").split("=", 1)
                fields[key] = value
    return fields


def check_tree(root, build):
    """The installed files under root (a prefix, or usr/ of the unpacked package)."""
    for name in ("bin/tintamo", "bin/tintamo-page", "libexec/tintamo/tintamo"):
        path = os.path.join(root, name)
        e2e.check(os.access(path, os.X_OK), "%s is missing or not executable" % name)
    for name in FRESH:
        installed = os.path.join(root, "share/tintamo", name)
        e2e.check(os.path.exists(installed), "share/tintamo/%s is missing" % name)
        with open(installed, "rb") as a, open(os.path.join(build, "play", name), "rb") as b:
            e2e.check(a.read() == b.read(), "share/tintamo/%s differs from the build's" % name)
    entry = desktop_entry(os.path.join(root, "share/applications/tintamo.desktop"))
    e2e.check(entry.get("Type") == "Application" and entry.get("Exec") == "tintamo"
              and entry.get("Icon") == "tintamo", "desktop entry: %s" % entry)
    e2e.check("Education" in entry.get("Categories", "").split(";"), "not in Education: %s" % entry)
    for size in ICON_SIZES:
        icon = os.path.join(root, "share/icons/hicolor/%dx%d/apps/tintamo.png" % (size, size))
        e2e.check(os.path.exists(icon), "no %dpx icon" % size)
        e2e.check(png_size(icon) == (size, size), "%dpx icon is %s" % (size, png_size(icon)))


def run_launcher(launcher, env, notes):
    e2e.process_tree.run([launcher], env=env, check=True, timeout=30)
    with open(notes) as f:
        lines = f.read().split("\n")
    return lines[0], set(filter(None, lines[1:]))


def check_launcher(build):
    prefix = temporary("tintamo-prefix-")
    install(build, prefix)
    with open(os.path.join(prefix, "libexec/tintamo/tintamo"), "w") as f:
        f.write(FAKE_PROGRAM)
    home = temporary("tintamo home ")  # a space in the path, as in many real ones
    notes = os.path.join(temporary("tintamo-notes-"), "notes")
    base = {k: v for k, v in os.environ.items() if k != "XDG_DATA_HOME"}
    base.update(HOME=home, TINTAMO_TEST_NOTES=notes)
    launcher = os.path.join(prefix, "bin", "tintamo")

    # First run: the default folder is made and filled; the program runs inside it.
    folder = os.path.join(home, ".local/share/tintamo")
    cwd, listed = run_launcher(launcher, base, notes)
    e2e.check(os.path.realpath(cwd) == os.path.realpath(folder), "ran in %s, not %s" % (cwd, folder))
    e2e.check(listed == set(FRESH), "first run found %s" % sorted(listed))

    # A coloured page, a parent's settings, a removed page and a file of the child's own: only
    # the missing one comes back.
    coloured = os.path.join(folder, "farmset.tn7")
    with open(coloured, "wb") as f:
        f.write(b"T7 coloured by a child")
    settings = os.path.join(folder, "tintamo.ini")
    with open(settings, "wb") as f:
        f.write(b"[Sound]\nMusic=0\n")
    os.remove(os.path.join(folder, "stuffed.tn7"))
    with open(os.path.join(folder, "printer.dta"), "wb") as f:
        f.write(b"\x01\x00\x00\x00")
    cwd, listed = run_launcher(launcher, base, notes)
    with open(coloured, "rb") as f:
        e2e.check(f.read() == b"T7 coloured by a child", "the coloured page was overwritten")
    with open(settings, "rb") as f:
        e2e.check(f.read() == b"[Sound]\nMusic=0\n", "the parent's settings were overwritten")
    e2e.check(listed == set(FRESH) | {"printer.dta"}, "second run found %s" % sorted(listed))
    e2e.check(not [n for n in listed if ".new" in n], "a temporary copy was left: %s" % listed)

    # XDG_DATA_HOME chooses the folder; the launcher reached through a link still finds its files.
    data_home = temporary("tintamo-xdg-")
    link = os.path.join(temporary("tintamo-path-"), "tintamo")
    os.symlink(launcher, link)
    cwd, listed = run_launcher(link, dict(base, XDG_DATA_HOME=data_home), notes)
    e2e.check(os.path.realpath(cwd) == os.path.realpath(os.path.join(data_home, "tintamo")),
              "with XDG_DATA_HOME ran in %s" % cwd)
    e2e.check(listed == set(FRESH), "XDG_DATA_HOME run found %s" % sorted(listed))

    # A folder that cannot be made: the launcher fails, and says so, instead of running elsewhere.
    blocked = os.path.join(temporary("tintamo-blocked-"), "file")
    open(blocked, "w").close()
    result = e2e.process_tree.run([launcher], env=dict(base, XDG_DATA_HOME=blocked), timeout=30,
                                  capture_output=True, text=True)
    e2e.check(result.returncode != 0 and result.stderr, "an unusable folder went unnoticed")
    print("launcher: first run copies, later runs keep the child's files, XDG_DATA_HOME respected")


def check_package(build):
    e2e.need("cpack", "dpkg-deb", "dpkg-shlibdeps")
    out = temporary("tintamo-deb-")
    subprocess.run(["cpack", "-G", "DEB", "--config", os.path.join(build, "CPackConfig.cmake"),
                    "-B", out], check=True, stdout=subprocess.DEVNULL, cwd=out)
    debs = [n for n in os.listdir(out) if n.startswith("tintamo_") and n.endswith(".deb")]
    e2e.check(len(debs) == 1, "cpack made %s" % os.listdir(out))
    deb = os.path.join(out, debs[0])
    fields = subprocess.run(["dpkg-deb", "-f", deb, "Package", "Depends", "Section"],
                            check=True, capture_output=True, text=True).stdout
    depends = fields.split("Depends:", 1)[1].split("\n", 1)[0]
    for needed in ("libsdl2", "libfluidsynth", "libcairo2", "libcups2", "librsvg2", "libpng16",
                   "timgm6mb-soundfont", "fonts-liberation"):
        e2e.check(needed in depends, "%s is not among the dependencies: %s" % (needed, depends))
    root = temporary("tintamo-unpacked-")
    subprocess.run(["dpkg-deb", "-x", deb, root], check=True)
    check_tree(os.path.join(root, "usr"), build)
    with open(os.path.join(root, "usr/bin/tintamo")) as f:
        e2e.check("../share/tintamo" in f.read(), "the launcher does not look beside itself")
    unexpected = [os.path.relpath(os.path.join(d, n), root) for d, _, names in os.walk(root)
                  for n in names if not os.path.relpath(d, root).startswith("usr")]
    e2e.check(not unexpected, "files outside /usr: %s" % unexpected)
    print("package %s: %s" % (debs[0], depends.strip()))


def readme_package_lines():
    """The package build and the package install of the README's Linux install block, their
    comments left off."""
    with open(os.path.join(SOURCE, "README.md")) as f:
        section = f.read().split("## Installing on Linux", 1)[1]
    block = [line.strip() for line in section.split("\n") if line.startswith("    ")]
    commands = [line.split("  #", 1)[0].strip() for line in block]
    build = [c for c in commands if "package_deb" in c or "cpack" in c]
    install = [c for c in commands if c.startswith("sudo apt install ")]
    e2e.check(len(build) == 1 and len(install) == 1, "the README's package lines: %s" % commands)
    return build[0], install[0]


def check_readme(build):
    """The lines run from a project root whose build folder is this build; the install into a
    throwaway root, as apt would, but with dpkg --root; apt itself only simulates, with the
    machine's own packages, whether the package's dependencies can be had."""
    e2e.need("cpack", "dpkg", "apt", "desktop-file-validate")
    make, install_line = readme_package_lines()
    words = install_line.split()
    e2e.check(words[:3] == ["sudo", "apt", "install"] and len(words) == 4, "the install line: %r" % install_line)
    project = temporary("tintamo-root-")
    os.symlink(build, os.path.join(project, "build"))
    stale = os.path.join(build, os.path.basename(words[3]))
    if os.path.exists(stale):
        os.remove(stale)
    # One shell, as a user types the lines one after the other.
    script = "set -e\n%s >/dev/null\napt install -s %s\nreadlink -f %s\n" % (make, words[3], words[3])
    ran = subprocess.run(["sh", "-c", script], cwd=project, capture_output=True, text=True)
    e2e.check(ran.returncode == 0 and "Inst tintamo" in ran.stdout,
              "the README's lines fail: %s" % (ran.stdout + ran.stderr)[-600:])
    deb = ran.stdout.strip().split("\n")[-1]
    root = temporary("tintamo-system-")
    os.makedirs(os.path.join(root, "var/lib/dpkg/info"))
    os.makedirs(os.path.join(root, "var/lib/dpkg/updates"))
    open(os.path.join(root, "var/lib/dpkg/status"), "w").close()
    subprocess.run(["dpkg", "--root=" + root, "--force-depends", "--force-not-root", "--log=/dev/null",
                    "-i", deb], check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    check_tree(os.path.join(root, "usr"), build)
    entry = os.path.join(root, "usr/share/applications/tintamo.desktop")
    hints = subprocess.run(["desktop-file-validate", entry], capture_output=True, text=True)
    e2e.check(hints.returncode == 0 and not hints.stdout + hints.stderr,
              "desktop-file-validate: %s" % (hints.stdout + hints.stderr))
    print("README: %r and %r work from the project root; the menu entry validates" % (make, install_line))


def main(build, what):
    if what == "install":
        prefix = temporary("tintamo-prefix-")
        install(build, prefix)
        check_tree(prefix, build)
        print("install: program, launcher, page tool, fresh files, menu entry and icons in place")
    elif what == "launcher":
        check_launcher(build)
    elif what == "readme":
        check_readme(build)
    else:
        check_package(build)


if __name__ == "__main__":
    e2e.run_scenario(main)
