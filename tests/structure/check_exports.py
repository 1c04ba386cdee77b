#!/usr/bin/env python3
"""Checks that w32/EXPORTS.md names every Win32 function the system calls.

Usage: check_exports.py NM EXPORTS_MD INCLUDE_DIR SYSTEM_ARCHIVE...
The functions the subset provides are those its public headers declare WINAPI; the functions the
system calls are the undefined symbols of its libraries (nm), as a DLL's import table lists them.
"""
import glob
import os
import re
import subprocess
import sys


def declared(include_dir):
    names = set()
    for header in glob.glob(os.path.join(include_dir, "**", "*.h"), recursive=True):
        with open(header, encoding="utf-8") as f:
            names |= set(re.findall(r"\bWINAPIV?\s+(\w+)\s*\(", f.read()))
    return names


def imported(nm, archives):
    out = subprocess.run([nm, "-u", "-C"] + archives, capture_output=True, text=True, check=True).stdout
    names = set()
    for line in out.splitlines():
        fields = line.split(None, 1)
        if len(fields) == 2 and fields[0] == "U":
            names.add(re.split(r"[(<]", fields[1].strip(), 1)[0].split("::")[-1])
    return names


def main(argv):
    nm, exports_md, include_dir, archives = argv[1], argv[2], argv[3], argv[4:]
    called = imported(nm, archives) & declared(include_dir)
    with open(exports_md, encoding="utf-8") as f:
        documented = set(re.findall(r"`(\w+)`", f.read()))
    faults = []
    for name in sorted(called - documented):
        faults.append(f"{name}: src/ calls it but w32/EXPORTS.md does not name it: add its line there")
    if faults:
        print("w32/EXPORTS.md does not describe every call of src/:")
        print("\n".join("  " + f for f in faults))
        return 1
    print(f"{len(called)} functions called and described")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
