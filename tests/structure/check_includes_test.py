"""The include check fails, naming file and line, on an include planted in each layer that points
up, and passes the ones that point down."""

import contextlib
import io
import os
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import check_includes  # noqa: E402

HEADERS = ["w32/codec/packed_data.h", "src/shell/Process.h", "src/shell/MainWnd.h", "src/pages/PageFile.h", "src/ui/Fonts.h",
           "w32/include/windows.h", "w32/kernel32/file.h", "w32/user32/window.h", "w32/drv/video.h",
           "w32/drv/sdl/sdl.h", "tools/assets/page_ink.h", "tools/rc/rc_script.h", "tests/support/helper.h"]

CASES = [
    # (file, include, points up)
    ("src/pages/ColorTable.cpp", '"shell/MainWnd.h"', True),
    ("src/shell/Process.cpp", '"ui/Fonts.h"', True),        # process is below every subsystem
    ("src/ui/Dialogs.cpp", '"pages/PageFile.h"', False),
    ("src/shell/MainWnd.cpp", '"shell/Process.h"', False),
    ("src/pages/PageTurn.cpp", '"kernel32/file.h"', True),   # the layer's inside, not its headers
    ("w32/include/mmsystem.h", '"kernel32/file.h"', True),
    ("w32/kernel32/file.cpp", '"user32/window.h"', True),
    ("w32/user32/window.cpp", '"kernel32/file.h"', False),
    ("w32/user32/input.cpp", '"drv/sdl/sdl.h"', True),
    ("w32/gdi32/font.cpp", "<ft2build.h>", True),            # a platform library outside w32/drv/
    ("w32/user32/input.cpp", "<SDL2/SDL.h>", True),
    ("w32/gdi32/printer.cpp", "<cairo.h>", True),
    ("w32/kernel32/file.cpp", "<unistd.h>", False),          # the system's own library is no platform
    ("w32/drv/font_face.cpp", "<fontconfig/fontconfig.h>", False),
    ("w32/drv/sdl/video.cpp", '"user32/window.h"', True),
    ("w32/drv/sdl/audio.cpp", '"drv/video.h"', False),
    ("w32/kernel32/resource.cpp", '"codec/packed_data.h"', False),
    ("w32/codec/packed_data.cpp", '"kernel32/file.h"', True),
    ("src/pages/PageFile.cpp", '"codec/packed_data.h"', True),
    ("tools/page/import.cpp", '"../rc/rc_script.h"', True),
    ("tools/page/main.cpp", '"../../tests/support/helper.h"', True),
    ("tools/page/ink.cpp", '"page_ink.h"', False),
    ("tools/page/read.cpp", '"pages/PageFile.h"', False),
]


def check(root):
    out = io.StringIO()
    with contextlib.redirect_stdout(out):
        code = check_includes.main(["check_includes.py", root, "pages,sound,ui,coloring,print,shell",
                                    "src/shell/Process.cpp"])
    return code, out.getvalue()


class IncludeCheck(unittest.TestCase):
    def test_each_layer(self):
        for path, include, up in CASES:
            with self.subTest(path=path, include=include), tempfile.TemporaryDirectory() as root:
                for name in HEADERS + [path]:
                    os.makedirs(os.path.dirname(os.path.join(root, name)), exist_ok=True)
                    open(os.path.join(root, name), "a").close()
                with open(os.path.join(root, path), "w") as f:
                    f.write("// a file\n#include %s\n" % include)
                code, said = check(root)
                self.assertEqual(code, 1 if up else 0, said)
                if up:
                    self.assertIn("%s:2 includes" % path, said)


if __name__ == "__main__":
    unittest.main()
