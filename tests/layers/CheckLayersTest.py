#!/usr/bin/env python3
"""scripts/check-layers on a small source tree of five layers, one include at a time:
an include up a layer is refused however it is spelt, one down or within the layer
passes."""

import os
import subprocess
import sys
import tempfile
import unittest

CHECKER = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "scripts",
                       "check-layers")

CMAKE = """\
vexilon_layer(online TARGET vexilon_online_impl SOURCES Net.h LINKS Qt6::Network)
vexilon_layer(core SOURCES Model.h LINKS Qt6::Core)
vexilon_layer(maintenance SOURCES Tool.h LINKS vexilon_core vexilon_online_impl Qt6::Xml)
vexilon_layer(ui SOURCES Window.h Window.ui LINKS vexilon_maintenance Qt6::Widgets)
vexilon_layer(app SOURCES Cli.cpp LINKS vexilon_maintenance)
add_executable(vexilon app/main.cpp)
target_link_libraries(vexilon PRIVATE vexilon_ui)
"""

FILES = ["online/Net.h", "core/Model.h", "maintenance/Tool.h", "ui/Window.h", "app/Cli.h"]

FORM = '<ui><customwidgets><customwidget><header>{}</header></customwidget></customwidgets></ui>\n'


class CheckLayersTest(unittest.TestCase):
    def run_checker(self, file, include, cmake=CMAKE):
        """Exit code and messages of the checker on the tree with `include` added to
        `file`."""
        with tempfile.TemporaryDirectory() as scratch:
            src = os.path.join(scratch, "src")
            for name in FILES:
                os.makedirs(os.path.join(src, os.path.dirname(name)), exist_ok=True)
                with open(os.path.join(src, name), "w") as f:
                    f.write("#pragma once\n")
            with open(os.path.join(src, "CMakeLists.txt"), "w") as f:
                f.write(cmake)
            # What the build publishes as a layer's include directory: a link to its
            # folder, outside src/.
            os.makedirs(os.path.join(scratch, "build", "layers", "ui"))
            os.symlink(os.path.join(src, "ui"), os.path.join(scratch, "build", "layers", "ui", "ui"))
            with open(os.path.join(src, file), "w") as f:
                f.write(FORM.format(include) if file.endswith(".ui") else include + "\n")
            run = subprocess.run([sys.executable, CHECKER, src], capture_output=True, text=True)
            return run.returncode, run.stderr

    def test_includes_up_a_layer_are_refused_whatever_their_spelling(self):
        cases = [
            ("core/Model.cpp", '#include "../maintenance/Tool.h"'),
            ("core/Model.cpp", '#include "maintenance/Tool.h"'),
            ("core/Model.cpp", "#include <maintenance/Tool.h>"),
            ("core/Model.cpp", '#  include "core/../ui/Window.h"  // a comment'),
            ("core/Model.cpp", '#include "./../../src/ui/Window.h"'),
            ("core/Model.cpp", '#include "../../build/layers/ui/ui/Window.h"'),
            ("maintenance/Tool.cpp", '#include "../ui/Window.h"'),
            # A layer whose library is named by TARGET: what does not link it cannot see it.
            ("core/Model.cpp", '#include "online/Net.h"'),
            ("online/Net.cpp", '#include "core/Model.h"'),
            # The commands' library does not link the windows; the desktop program does.
            ("app/Cli.cpp", '#include "ui/Window.h"'),
            ("ui/Window.ui", "app/Cli.h"),
            ("core/Model.cpp", "#include MODEL_HEADER"),
        ]
        for file, include in cases:
            with self.subTest(file=file, include=include):
                code, messages = self.run_checker(file, include)
                self.assertEqual(code, 1, messages)
                self.assertIn(file, messages)

    def test_includes_within_and_down_the_layers_pass(self):
        cases = [
            ("core/Model.cpp", '#include "Model.h"'),
            ("core/Model.cpp", '#include "core/Model.h"'),
            ("core/Model.cpp", "#include <QString>"),
            ("core/Model.cpp", '#include "ui_Model.h"'),
            ("ui/Window.cpp", '#include "../core/Model.h"'),
            ("ui/Window.cpp", "#include <maintenance/Tool.h>"),
            ("ui/Window.ui", "ui/Window.h"),
            ("app/main.cpp", '#include "ui/Window.h"'),
            ("app/Cli.cpp", '#include "maintenance/Tool.h"'),
            ("maintenance/Tool.cpp", '#include "online/Net.h"'),
        ]
        for file, include in cases:
            with self.subTest(file=file, include=include):
                code, messages = self.run_checker(file, include)
                self.assertEqual(code, 0, messages)

    def test_a_link_up_the_order_is_refused(self):
        cmake = CMAKE.replace("LINKS vexilon_core vexilon_online_impl Qt6::Xml",
                              "LINKS vexilon_core vexilon_ui")
        code, messages = self.run_checker("core/Model.cpp", '#include "Model.h"', cmake)
        self.assertEqual(code, 1)
        self.assertIn("vexilon_maintenance links vexilon_ui", messages)


if __name__ == "__main__":
    unittest.main()
