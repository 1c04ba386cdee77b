#!/usr/bin/env python3
"""Checks that w32/EXPORTS.md is the subset's export list.

Usage: check_exports.py NM EXPORTS_MD INCLUDE_DIR [SYSTEM_ARCHIVE...]
Every bullet of the list is "- `Name`: what it does here.", Name a function the public headers
declare WINAPI, and every such function has exactly one bullet. A missing one that the system
calls (an undefined symbol of its libraries, as a DLL's import table lists them) is said so.
"""
import glob
import os
import re
import subprocess
import sys

BULLET = re.compile(r"- `(\w+)`: \S")


def declared(include_dir):
    names = set()
    for header in glob.glob(os.path.join(include_dir, "**", "*.h"), recursive=True):
        with open(header, encoding="utf-8") as f:
            names |= set(re.findall(r"\bWINAPIV?\s+(\w+)\s*\(", f.read()))
    return names


def imported(nm, archives):
    if not archives:
        return set()
    out = subprocess.run([nm, "-u", "-C"] + archives, capture_output=True, text=True, check=True).stdout
    names = set()
    for line in out.splitlines():
        fields = line.split(None, 1)
        if len(fields) == 2 and fields[0] == "U":
            names.add(re.split(r"[(<]", fields[1].strip(), 1)[0].split("::")[-1])
    return names


def bullets(exports_md):
    """The functions the list's bullets name, each with the line numbers of its bullets, and the
    faults of bullets not in the list's form."""
    lines, faults = {}, []
    with open(exports_md, encoding="utf-8") as f:
        for number, line in enumerate(f, 1):
            if not line.startswith("- "):
                continue
            match = BULLET.match(line)
            if match:
                lines.setdefault(match.group(1), []).append(number)
            else:
                faults.append(f"line {number}: not \"- `Name`: what it does\": one function a line, "
                              "or a plain line without '- ' for what several share")
    return lines, faults


def main(argv):
    nm, exports_md, include_dir, archives = argv[1], argv[2], argv[3], argv[4:]
    functions = declared(include_dir)
    listed, faults = bullets(exports_md)
    for name, numbers in sorted(listed.items()):
        if name not in functions:
            faults.append(f"line {numbers[0]}: {name} is declared in no header of w32/include")
        if len(numbers) > 1:
            faults.append(f"lines {', '.join(map(str, numbers))}: {name} has more than one line: keep one")
    called = imported(nm, archives)
    for name in sorted(functions - set(listed)):
        used = ", and src/ calls it" if name in called else ""
        faults.append(f"{name}: declared in w32/include{used}, but has no line: add \"- `{name}`: ...\"")
    if faults:
        print(f"{exports_md} is not the export list of w32/include:")
        print("\n".join("  " + f for f in faults))
        return 1
    print(f"{len(functions)} functions declared, each with its one line")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
