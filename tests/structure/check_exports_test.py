"""The export check fails on a function without its line, a line for no function, a function with
two lines and a bullet not in the list's form, and passes the list as it should be."""

import contextlib
import io
import os
import sys
import tempfile
import unittest
from unittest import mock

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import check_exports  # noqa: E402

HEADER = "DWORD WINAPI GetTickCount(void);\nDWORD WINAPI timeGetTime(void);\nint WINAPIV wsprintfA(LPSTR, LPCSTR, ...);\n"
GOOD = ["# list", "", "- `GetTickCount`: milliseconds from the driver's clock.",
        "- `timeGetTime`: the clock of `GetTickCount`.", "- `wsprintfA`: formats.", "",
        "What several share, in a plain line."]

CASES = [
    # (what is done to the list, its lines, what the check must say; None: it passes)
    ("as it should be", GOOD, None),
    ("a line removed, the function still named elsewhere", GOOD[:2] + GOOD[3:],
     "GetTickCount: declared in w32/include, and src/ calls it, but has no line"),
    ("a line for no function", GOOD + ["- `GetTickCounter`: nothing."],
     "line 8: GetTickCounter is declared in no header"),
    ("a duplicate", GOOD + ["- `timeGetTime`: again."], "lines 4, 8: timeGetTime has more than one line"),
    ("two functions on a line", GOOD[:3] + ["- `timeGetTime` / `wsprintfA`: both."] + GOOD[5:],
     "line 4: not \"- `Name`: what it does\""),
    ("a bullet that is no function", GOOD + ["- Pixels: 32 bits."], "line 8: not \"- `Name`: what it does\""),
]


def check(lines):
    with tempfile.TemporaryDirectory() as root:
        os.makedirs(os.path.join(root, "include", "w32"))
        with open(os.path.join(root, "include", "w32", "kernel32.h"), "w") as f:
            f.write(HEADER)
        with open(os.path.join(root, "EXPORTS.md"), "w") as f:
            f.write("\n".join(lines) + "\n")
        out = io.StringIO()
        with contextlib.redirect_stdout(out), \
                mock.patch.object(check_exports, "imported", return_value={"GetTickCount", "malloc"}):
            code = check_exports.main(["check_exports.py", "nm", os.path.join(root, "EXPORTS.md"),
                                       os.path.join(root, "include"), "libtintamo.a"])
        return code, out.getvalue()


class ExportCheck(unittest.TestCase):
    def test_cases(self):
        for name, lines, said in CASES:
            with self.subTest(name):
                code, out = check(lines)
                self.assertEqual(code, 0 if said is None else 1, out)
                if said:
                    self.assertIn(said, out)


if __name__ == "__main__":
    unittest.main()
