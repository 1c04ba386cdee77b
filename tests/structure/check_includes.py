#!/usr/bin/env python3
"""Fails on an include line in src/, w32/ or tools/ that points up a layer.

  src/<subsystem>/   the Win32 headers (w32/include) and the subsystems of src/ at or below its
                     own, in the build's order (process < pages < sound < ui < coloring < print
                     < shell; process is the files the build lists for it, and src/resources the
                     data of the resources, at the bottom); no other part of w32/,
                     no platform header
  w32/include/       itself only
  w32/<dll>/         itself, the DLLs below it, the public headers and the driver interface w32/drv/*.h;
                     no platform library (those are for w32/drv/ only: the drivers and the
                     link-time backends beside them)
  w32/drv/           the driver interface only; a driver's folder (w32/drv/sdl/) also itself
  w32/codec/         itself only (the DLL folders and the tools use it)
  tools/<tool>/      itself, the shared asset code (tools/assets), src/ and w32/; never tests/
Usage: check_includes.py SOURCE_DIR [SUBSYSTEMS PROCESS_FILES]
  SUBSYSTEMS     the subsystems above process, bottom first, comma-separated (default: the
                 build's order)
  PROCESS_FILES  the process layer's files, comma-separated, relative to SOURCE_DIR (a header
                 belongs with the source file of its name)
"""
import os
import re
import sys

# Which DLL folder stands on which: a folder may include the headers of those with a lower rank.
DLL_RANK = {"kernel32": 0, "gdi32": 1, "winmm": 1, "shell32": 1, "user32": 2, "ddraw": 3, "comdlg32": 3}
# The C library headers the system's code may use besides the Win32 ones (C++ headers have no ".h").
C_HEADERS = {"assert.h", "ctype.h", "float.h", "limits.h", "math.h", "stdarg.h", "stddef.h", "stdint.h",
             "stdio.h", "stdlib.h", "string.h", "time.h", "wchar.h"}
# The platform libraries' headers: SDL, X11, FluidSynth, cairo, FreeType, fontconfig, CUPS, emscripten.
PLATFORM = re.compile(r"^(SDL2?[/_.]|X11/|fluidsynth|cairo|ft2build\.h|freetype|fontconfig/|cups/|emscripten)")
INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]')


def resolve(root, source, name, quoted):
    """The tree file an include names, as a path below root, or None for one outside the tree."""
    here = os.path.dirname(source)
    dirs = ([here] if quoted else []) + [os.path.join(root, d) for d in ("src", "w32", "w32/include", "tools/assets")]
    for d in dirs:
        path = os.path.normpath(os.path.join(d, name))
        if os.path.isfile(path):
            return os.path.relpath(path, root)
    return None


SUBSYSTEMS = ["pages", "sound", "ui", "coloring", "print", "shell"]
PROCESS = {"src/shell/Process", "src/shell/Diagnostics", "src/shell/Settings", "src/shell/ButtonRecord"}


def part_of(path):
    """('src', layer) | ('include',) | ('codec',) | ('dll', name) | ('drv', driver or '') |
    ('tool', name) | ('tests',) for a path below root."""
    parts = path.split(os.sep)
    if parts[0] == "src":
        return ("src", "process" if os.path.splitext(path)[0] in PROCESS else parts[1])
    if parts[0] == "tools":
        return ("tool", parts[1])
    if parts[0] == "tests":
        return ("tests",)
    if parts[1] == "include":
        return ("include",)
    if parts[1] == "codec":
        return ("codec",)
    if parts[1] == "drv":
        return ("drv", parts[2] if len(parts) > 3 else "")
    return ("dll", parts[1])


def fault(source_part, target, name, quoted):
    """Why an include is not allowed, or None."""
    kind = source_part[0]
    if target is None:
        if kind == "src" and not quoted and not (name in C_HEADERS or "." not in name):
            return "the system's code uses the Win32 headers and the C and C++ libraries only"
        if kind == "include" and not quoted and name not in C_HEADERS and "." in name:
            return "the public headers use nothing outside the C and C++ libraries"
        if kind == "dll" and PLATFORM.match(name):
            return "a platform library is used in w32/drv/ only: a driver, or a backend there (ARCHITECTURE.md)"
        return None
    target_part = part_of(target)
    if kind == "src":
        if target_part[0] not in ("src", "include"):
            return "the system's code uses the Win32 headers (w32/include) only"
        if target_part[0] == "src" and rank(target_part[1]) > rank(source_part[1]):
            return (f"{source_part[1]} may use only the subsystems at or below it "
                    f"({' < '.join(['process'] + SUBSYSTEMS)}); {target_part[1]} is above it: "
                    "hand it a handler at start-up instead")
    elif kind == "tool":
        if target_part[0] == "tests":
            return "a tool of the build uses nothing of the tests"
        if target_part[0] == "tool" and target_part[1] not in (source_part[1], "assets"):
            return "a tool uses its own folder and the shared asset code (tools/assets), no other tool's"
    elif kind == "include":
        if target_part[0] != "include":
            return "the public headers include only each other"
    elif kind == "dll":
        if target_part[0] == "drv" and target_part[1]:
            return "a DLL folder reaches a driver only through the driver interface (w32/drv/*.h)"
        if target_part[0] == "dll" and target_part != source_part:
            if DLL_RANK.get(target_part[1], 99) >= DLL_RANK.get(source_part[1], -1):
                return f"{source_part[1]} may use only the DLL folders below it"
    elif kind == "codec":
        if target_part[0] != "codec":
            return "the codec stands below the DLL folders and uses only itself"
    elif kind == "drv":
        if target_part[0] != "drv" or target_part[1] not in ("", source_part[1]):
            return "a driver uses only the driver interface (w32/drv/*.h) and its own folder"
    return None


def rank(layer):
    """process and the resources' data at the bottom, then the subsystems in order."""
    if layer in ("process", "resources"):
        return 0
    return 1 + SUBSYSTEMS.index(layer) if layer in SUBSYSTEMS else len(SUBSYSTEMS) + 1


def main(argv):
    global SUBSYSTEMS, PROCESS
    root = os.path.abspath(argv[1])
    if len(argv) > 3:
        SUBSYSTEMS = argv[2].split(",")
        PROCESS = {os.path.splitext(os.path.relpath(os.path.join(root, f), root))[0] for f in argv[3].split(",")}
    faults, count = [], 0
    for top in ("src", "w32", "tools"):
        for folder, _, files in os.walk(os.path.join(root, top)):
            for file in sorted(files):
                if not file.endswith((".cpp", ".h", ".c")):
                    continue
                source = os.path.join(folder, file)
                source_part = part_of(os.path.relpath(source, root))
                with open(source, encoding="utf-8", errors="replace") as f:
                    for number, line in enumerate(f, 1):
                        m = INCLUDE.match(line)
                        if not m:
                            continue
                        count += 1
                        quoted, name = m.group(1) == '"', m.group(2)
                        why = fault(source_part, resolve(root, source, name, quoted), name, quoted)
                        if why:
                            faults.append(f"{os.path.relpath(source, root)}:{number} includes {name}: {why}")
    if faults:
        print("Includes that point up a layer:")
        print("\n".join("  " + f for f in faults))
        return 1
    print(f"{count} include lines: each points down")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
