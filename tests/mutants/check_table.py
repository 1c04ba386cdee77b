"""Fails when a fault of mutants.py no longer applies to the tree: each of its texts must be found
exactly once in its file, or the mutation run would count the fault as an error, not as caught.

Usage: check_table.py SOURCE_DIR
"""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from mutants import MUTANTS  # noqa: E402


def main(root):
    faults = []
    for m in MUTANTS:
        try:
            with open(os.path.join(root, m["file"])) as f:
                text = f.read()
        except OSError:
            faults.append("%s: no file %s" % (m["name"], m["file"]))
            continue
        for find, _ in m.get("edits") or [(m["find"], m["replace"])]:
            n = text.count(find)
            if n != 1:
                faults.append("%s: %r is found %d times in %s: change the fault with the code" % (m["name"], find[:60], n, m["file"]))
    for fault in faults:
        print(fault)
    print("%d faults of the mutation run, %d no longer apply" % (len(MUTANTS), len(faults)))
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1]))
