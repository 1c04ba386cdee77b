"""The check ./test ends with: a run that leaves a process behind fails and names it."""

import os
import subprocess
import sys
import time
import unittest

CHECK = os.path.join(os.path.dirname(os.path.abspath(__file__)), "process_tree.py")


def alive(marker):
    found = subprocess.run(["pgrep", "-f", marker], capture_output=True, text=True).stdout.split()
    return [pid for pid in found if int(pid) != os.getpid()]


class LeftoverCheck(unittest.TestCase):
    def test_cases(self):
        marker = "sleep 61.%d" % os.getpid()  # a command line no other process has
        cases = [
            # (what, command, grace, exit code, a leftover named)
            ("a clean run", ["true"], "5", 0, False),
            ("a failed run keeps its code", ["sh", "-c", "exit 3"], "5", 3, False),
            ("a child left in the background", ["sh", "-c", marker + " & exit 0"], "0.5", 1, True),
            ("a child in a session of its own", ["sh", "-c", "setsid " + marker + " & exit 0"], "0.5", 1, True),
            ("a child that ends within the grace", ["sh", "-c", "sleep 0.3 & exit 0"], "5", 0, False),
        ]
        for what, cmd, grace, code, named in cases:
            with self.subTest(what):
                run = subprocess.run([sys.executable, CHECK, "--grace", grace, "--"] + cmd,
                                     capture_output=True, text=True, timeout=30)
                self.assertEqual(run.returncode, code, run.stderr)
                self.assertEqual(marker in run.stderr, named, run.stderr)
                time.sleep(0.1)
                self.assertEqual(alive(marker), [], "the leftover still runs")


if __name__ == "__main__":
    unittest.main()
