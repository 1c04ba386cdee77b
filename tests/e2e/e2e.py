"""Drives the real programs under Xvfb as a user would: start, look, click, type, close.

Used by the e2e test scripts beside it. Runs with Debian's /usr/bin/python3 and needs Xvfb,
xdotool, xwd and ImageMagick's convert; Wine for the Windows program.
"""

import array
import atexit
import os
import shutil
import struct
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))
import process_tree  # noqa: E402

SKIP = 77  # ctest's SKIP_RETURN_CODE for the e2e tests
AUDIO_RATE = 48000    # SDL's disk driver writes f32 stereo frames at the device rate
AUDIO_FRAME_MS = 10
LOUD = 0.003          # about -50 dBFS


def need(*tools):
    missing = [t for t in tools if shutil.which(t) is None]
    if missing:
        print("skipped: not installed: " + ", ".join(missing))
        sys.exit(SKIP)


class Image:
    """An RGB screenshot or an expected picture: width, height, and rows of (r, g, b)."""

    def __init__(self, width, height, data):
        self.width, self.height, self.data = width, height, data

    def pixel(self, x, y):
        i = (y * self.width + x) * 3
        return tuple(self.data[i:i + 3])

    def crop(self, x, y, w, h):
        rows = bytearray()
        for yy in range(y, y + h):
            i = (yy * self.width + x) * 3
            rows += self.data[i:i + w * 3]
        return Image(w, h, bytes(rows))

    def differences(self, other, dx=0, dy=0, mask=None):
        """Positions (in self) where self differs from other placed at (dx, dy)."""
        bad = []
        for y in range(other.height):
            for x in range(other.width):
                if mask and mask(x, y):
                    continue
                if self.pixel(x + dx, y + dy) != other.pixel(x, y):
                    bad.append((x + dx, y + dy))
        return bad

    def save_png(self, path):
        ppm = b"P6 %d %d 255\n" % (self.width, self.height) + self.data
        subprocess.run(["convert", "ppm:-", path], input=ppm, check=True)


def read_ppm(raw):
    """A binary PPM (P6), comments in its header allowed."""
    fields, pos = [], 0
    while len(fields) < 4:
        while raw[pos:pos + 1].isspace():
            pos += 1
        if raw[pos:pos + 1] == b"#":
            pos = raw.index(b"\n", pos) + 1
            continue
        end = pos
        while not raw[end:end + 1].isspace():
            end += 1
        fields.append(raw[pos:end])
        pos = end
    assert fields[0] == b"P6", "not a PPM"
    width, height, depth = int(fields[1]), int(fields[2]), int(fields[3])
    assert depth == 255
    pos += 1
    return Image(width, height, raw[pos:pos + width * height * 3])


def read_bmp_indices(path):
    """An uncompressed 8-bit or 1-bit BMP (or a page file, magic "T7"): its width, height,
    bit count, palette (RGB triples) and the colour index of every pixel, top row first."""
    with open(path, "rb") as f:
        raw = f.read()
    off_bits = struct.unpack_from("<I", raw, 10)[0]
    size, width, height, _, bits = struct.unpack_from("<IiiHH", raw, 14)
    if bits not in (1, 8):
        raise ValueError("unsupported bit count %d" % bits)
    colors = struct.unpack_from("<I", raw, 46)[0] or (1 << bits)
    palette = [bytes(raw[14 + size + 4 * i:14 + size + 4 * i + 3][::-1]) for i in range(colors)]
    stride = ((width * bits + 31) // 32) * 4
    rows = abs(height)
    indices = bytearray()
    for y in range(rows):
        stored = rows - 1 - y if height > 0 else y
        row = raw[off_bits + stored * stride:off_bits + (stored + 1) * stride]
        if bits == 8:
            indices += row[:width]
        else:
            indices += bytes((row[x >> 3] >> (7 - (x & 7))) & 1 for x in range(width))
    return width, rows, bits, palette, bytes(indices)


def read_bmp(path):
    """An uncompressed 8-bit or 1-bit BMP as an Image, through its own palette."""
    width, height, _, palette, indices = read_bmp_indices(path)
    return Image(width, height, b"".join(palette[i] for i in indices))


class Display:
    """A private Xvfb server with the size the program wants."""

    def __init__(self, width=800, height=600):
        need("Xvfb", "xdotool", "xwd", "convert")
        r, w = os.pipe()
        self.proc = process_tree.start(
            ["Xvfb", "-displayfd", str(w), "-screen", "0", "%dx%dx24" % (width, height),
             "-nolisten", "tcp", "-noreset"], pass_fds=(w,), stderr=subprocess.DEVNULL)
        os.close(w)
        number = b""
        while not number.endswith(b"\n"):
            chunk = os.read(r, 16)
            if not chunk:
                raise RuntimeError("Xvfb did not start")
            number += chunk
        os.close(r)
        self.name = ":" + number.decode().strip()
        # A runtime folder of its own, so that copies started by other tests are not "another copy".
        runtime = tempfile.mkdtemp(prefix="tintamo-e2e-run-")
        atexit.register(shutil.rmtree, runtime, True)
        self.env = dict(os.environ, DISPLAY=self.name, XDG_RUNTIME_DIR=runtime)

    def close(self):
        self.proc.terminate()
        try:
            self.proc.wait(10)
        finally:
            process_tree.end(self.proc)

    def xdotool(self, *args, check=True):
        return subprocess.run(["xdotool", *map(str, args)], env=self.env, check=check,
                              capture_output=True, text=True).stdout

    def screenshot(self):
        xwd = subprocess.run(["xwd", "-root", "-silent"], env=self.env, check=True,
                             capture_output=True).stdout
        ppm = subprocess.run(["convert", "xwd:-", "ppm:-"], input=xwd, check=True,
                             capture_output=True).stdout
        return read_ppm(ppm)

    def settled_screenshot(self, timeout=10.0, quiet=0.4):
        """The screen once it has stopped changing for `quiet` seconds."""
        deadline = time.time() + timeout
        last = self.screenshot()
        since = time.time()
        while time.time() < deadline:
            time.sleep(0.1)
            shot = self.screenshot()
            if shot.data != last.data:
                last, since = shot, time.time()
            elif time.time() - since >= quiet:
                return shot
        return last

    def changed_screenshot(self, before, timeout=20.0):
        """The screen once it differs from `before` and has settled; fails when it never changes."""
        deadline = time.time() + timeout
        while time.time() < deadline:
            if self.screenshot().data != before.data:
                return self.settled_screenshot(quiet=0.2)
            time.sleep(0.05)
        raise AssertionError("the screen did not change within %.0f s" % timeout)

    def wait_window(self, title, timeout=30.0):
        deadline = time.time() + timeout
        while time.time() < deadline:
            out = self.xdotool("search", "--onlyvisible", "--name", title, check=False).split()
            if out:
                return out[0]
            time.sleep(0.1)
        raise AssertionError("no window named %r within %.0f s" % (title, timeout))

    def has_window(self, title):
        return bool(self.xdotool("search", "--onlyvisible", "--name", title, check=False).split())

    def click(self, x, y):
        self.xdotool("mousemove", "--sync", x, y)
        time.sleep(0.05)
        self.xdotool("click", 1)

    def key(self, window, *keys):
        self.xdotool("windowfocus", "--sync", window, check=False)
        self.xdotool("key", "--clearmodifiers", *keys)


class Program:
    """One run of tintamo (native) or tintamo.exe (under Wine) in a working folder."""

    def __init__(self, display, build, kind, workdir, extra_env=None, preexec=None):
        self.kind = kind
        env = dict(display.env)
        env.update(extra_env or {})
        if kind == "native":
            env.setdefault("SDL_AUDIODRIVER", "dummy")
            cmd = [os.path.join(build, "tintamo")]
        else:
            env.update(wine_env(build))
            cmd = ["wine", os.path.join(build, "win32", "tintamo.exe")]
        self.proc = process_tree.start(cmd, cwd=workdir, env=env, stdout=subprocess.PIPE,
                                       stderr=subprocess.PIPE, preexec_fn=preexec)

    def wait(self, timeout=20.0):
        try:
            out, err = self.proc.communicate(timeout=timeout)
        except subprocess.TimeoutExpired:
            self.kill()
            raise AssertionError("%s did not end within %.0f s" % (self.kind, timeout))
        return self.proc.returncode, out.decode(errors="replace"), err.decode(errors="replace")

    def kill(self):
        process_tree.end(self.proc)


def answer_ending(display, window, program):
    """Enter on the ending screen once it shows, and the program's end with status 0."""
    time.sleep(0.5)
    display.settled_screenshot()
    display.key(window, "Return")
    code, _, err = program.wait(30)
    check(code == 0, "exit code %d: %s" % (code, err[-500:]))


def documents_env(folder, documents):
    """The environment that makes documents the documents folder (xdg-user-dir's file in folder)."""
    config = os.path.join(folder, "config")
    os.makedirs(config, exist_ok=True)
    with open(os.path.join(config, "user-dirs.dirs"), "w") as f:
        f.write('XDG_DOCUMENTS_DIR="%s"\n' % documents)
    return {"XDG_CONFIG_HOME": config}


def wine_prefix(build):
    return os.path.join(build, "wine-e2e")


def wine_env(build, prefix=None):
    """What a Wine program of the tests runs with: the tests' prefix (or the one named), quiet,
    no .NET or Gecko."""
    return dict(WINEPREFIX=prefix or wine_prefix(build), WINEDEBUG="-all", WINEDLLOVERRIDES="mscoree,mshtml=")


def prepare_wine(build, prefix=None):
    """A Wine prefix of our own (the build folder's shared one unless named), set up for windows
    without a manager; a new one is made 32-bit."""
    need("wine", "wineboot")
    prefix = prefix or wine_prefix(build)
    env = dict(os.environ, **wine_env(build, prefix))
    env.pop("DISPLAY", None)
    if not os.path.exists(os.path.join(prefix, "system.reg")):
        subprocess.run(["wineboot", "-i"], env=dict(env, WINEARCH="win32"), check=True, timeout=300,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    subprocess.run(["wine", "reg", "add", r"HKCU\Software\Wine\X11 Driver", "/v", "Managed",
                    "/t", "REG_SZ", "/d", "N", "/f"], env=env, check=True, timeout=120,
                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    subprocess.run(["wineserver", "-w"], env=env, timeout=120)


def locale_env(locale):
    """The environment of a session in that locale ("fr_FR.UTF-8"), compiled into a folder of our own
    (LOCPATH) where the system has not generated it."""
    need("localedef")
    folder = tempfile.mkdtemp(prefix="tintamo-e2e-locale-")
    atexit.register(shutil.rmtree, folder, True)
    name, charset = locale.split(".")
    subprocess.run(["localedef", "-i", name, "-f", charset, os.path.join(folder, locale)], check=True,
                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    return {"LOCPATH": folder, "LANG": locale, "LC_ALL": "", "LC_MESSAGES": "", "LANGUAGE": ""}


def working_folder(build, prefix="tintamo-e2e-"):
    """A fresh copy of the build's play folder, removed when the test ends."""
    folder = tempfile.mkdtemp(prefix=prefix)
    atexit.register(shutil.rmtree, folder, True)
    play = os.path.join(build, "play")
    for name in os.listdir(play):
        shutil.copy(os.path.join(play, name), folder)
    return folder


def shots_folder(build, scenario=None, kind=None):
    """The screenshot folder; with a scenario and kind, the run's earlier shots are removed."""
    folder = os.path.join(build, "e2e-shots")
    os.makedirs(folder, exist_ok=True)
    if scenario:
        prefix = "%s-%s-" % (scenario, kind)
        for name in os.listdir(folder):
            if name.startswith(prefix):
                os.remove(os.path.join(folder, name))
    return folder


# Inside the caption of a message box centred on the screen, in both builds.
BOX_CAPTION_SPOTS = [(340, 264), (440, 264)]
BOX_CAPTION = (50, 150, 250)


def message_box_shown(shot):
    return all(shot.pixel(x, y) == BOX_CAPTION for x, y in BOX_CAPTION_SPOTS)


def wait_screen(display, condition, what, timeout=15.0):
    """The first settled screenshot for which condition holds."""
    deadline = time.time() + timeout
    while time.time() < deadline:
        shot = display.settled_screenshot(quiet=0.3)
        if condition(shot):
            return shot
    shot.save_png("/tmp/e2e-wait-screen.png")
    raise AssertionError("%s within %.0f s (the screen: /tmp/e2e-wait-screen.png)" % (what, timeout))


def quit_program(display, window, program):
    """Quit on the coloring screen, Return on the ending screen; the program ends with 0."""
    display.key(window, "q")
    time.sleep(0.5)
    display.settled_screenshot()
    display.key(window, "Return")
    code, _, err = program.wait(30)
    check(code == 0, "exit code %d: %s" % (code, err[-500:]))


def check(condition, message):
    if not condition:
        raise AssertionError(message)


def run_scenario(main):
    """Runs main(build, further arguments) from the command line; a failed check exits 1."""
    try:
        main(os.path.abspath(sys.argv[1]), *sys.argv[2:])
    except AssertionError as failure:
        print("FAILED: %s" % failure)
        sys.exit(1)


def audio_peaks(path):
    """The peak of every 10 ms of a recording by SDL's disk driver."""
    samples = array.array("f")
    with open(path, "rb") as f:
        samples.frombytes(f.read())
    step = AUDIO_RATE * 2 * AUDIO_FRAME_MS // 1000
    return [max(abs(v) for v in samples[i:i + step]) for i in range(0, len(samples) - step, step)]
