#!/usr/bin/env python3
"""Fails when a subsystem of src/ uses a symbol that a subsystem above it defines.

Arguments: the nm program, then NAME=ARCHIVE pairs from the bottom library up. A symbol may be
taken from the same library or one given before it; the program's static objects
(shell/StaticObjects.cpp, one file so that they are built in one order) are the one exception.
"""
import subprocess
import sys

STATIC_OBJECTS = "StaticObjects.cpp.o"


def read_archive(nm, archive):
    """Yields (object, kind, symbol) for the global symbols of every object in the archive."""
    out = subprocess.run([nm, "-A", "-g", archive], capture_output=True, text=True, check=True).stdout
    for line in out.splitlines():
        # "archive:object:address kind symbol", the address empty for an undefined symbol
        fields = line.split()
        if len(fields) < 3:
            fields.insert(1, "")
        location, kind, symbol = fields[0], fields[-2], fields[-1]
        parts = location.split(":")
        if len(parts) >= 3:
            yield parts[1], kind, symbol


def demangle(symbol):
    out = subprocess.run(["c++filt", symbol], capture_output=True, text=True)
    return out.stdout.strip() or symbol


def main(argv):
    nm, pairs = argv[1], argv[2:]
    order = [pair.split("=", 1) for pair in pairs]
    rank = {name: i for i, (name, _) in enumerate(order)}
    defined = {}  # symbol -> (library, object); weak and common definitions are left out
    uses = []     # (library, object, symbol)
    for name, archive in order:
        for obj, kind, symbol in read_archive(nm, archive):
            if kind == "U":
                uses.append((name, obj, symbol))
            elif kind in "TDBRS":
                defined[symbol] = (name, obj)
    faults = []
    for name, obj, symbol in uses:
        if symbol not in defined:
            continue  # the Win32 layer or the C++ library
        owner, owner_obj = defined[symbol]
        if rank[owner] <= rank[name] or owner_obj == STATIC_OBJECTS:
            continue
        faults.append(f"{name}: {obj} uses {demangle(symbol)} from {owner}: {owner_obj}")
    if faults:
        print("A subsystem may use only itself and those below it (" + " < ".join(n for n, _ in order) +
              "); hand the higher part over instead (a handler set at start-up):")
        for fault in sorted(set(faults)):
            print("  " + fault)
        return 1
    print(f"{len(order)} libraries, {len(uses)} uses: each points down")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
