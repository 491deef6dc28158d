#!/usr/bin/env python3
# The layer check itself: on a small tree held to the project's own table,
# an include planted up the order, across one layer or out of the table is
# found and named by file and line (the toolkit's folders too); downward and
# same-folder includes pass, and so does one a table lists as an exception;
# an angle include of a project folder is judged the same way. A device
# frame spelled or sent raw outside the link is found too.
#   check_layers_test.py SOURCE_ROOT
import os
import sys
import tempfile
import unittest

ROOT = os.path.abspath(sys.argv.pop(1) if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), '..', '..'))
sys.path.insert(0, os.path.join(ROOT, 'scripts'))
import check_layers  # noqa: E402

TABLE = os.path.join(ROOT, 'docs', 'layers.txt')

# Headers every planted file may name.
HEADERS = ['platform/core/Sync.h', 'link/LinkLock.h', 'wall/WallViewHost.h', 'media/RtspPlayer.h',
           'overlays/Logo.h', 'toolkit/ribbon/KitRibbonBar.h', 'toolkit/commandbars/KitControl.h',
           'res/connect_ids.h', 'preview/PreviewDlg.h', 'mainframe/MainFrm.h']

# (planted file, its include line, the problem expected or None)
CASES = [
    ('link/Planted.cpp', '#include "platform/core/Sync.h"', None),
    ('link/Planted.cpp', '#include "LinkLock.h"', None),
    ('wall/Planted.cpp', '#include "../media/RtspPlayer.h"', None),
    ('mainframe/Planted.cpp', '#include "preview/PreviewDlg.h"', None),
    ('link/Planted.cpp', '#include "wall/WallViewHost.h"', 'link/Planted.cpp:2: link includes wall/WallViewHost.h'),
    ('link/Planted.h', '  #  include "../wall/WallViewHost.h"', 'link/Planted.h:2: link includes wall/WallViewHost.h'),
    ('media/Planted.cpp', '#include "overlays/Logo.h"', 'media/Planted.cpp:2: media includes overlays/Logo.h'),
    ('wall/Planted.cpp', '#include "preview/PreviewDlg.h"', 'wall/Planted.cpp:2: wall includes preview/PreviewDlg.h'),
    ('toolkit/commandbars/Planted.cpp', '#include "toolkit/ribbon/KitRibbonBar.h"',
     'toolkit/commandbars/Planted.cpp:2: toolkit/commandbars includes toolkit/ribbon/KitRibbonBar.h'),
    ('toolkit/drawing/Planted.cpp', '#include "res/connect_ids.h"', 'toolkit/drawing/Planted.cpp:2: toolkit/drawing includes res/connect_ids.h'),
    ('toolkit/ribbon/Planted.cpp', '#include "mainframe/MainFrm.h"', 'toolkit/ribbon/Planted.cpp:2: toolkit/ribbon includes mainframe/MainFrm.h'),
    ('platform/core/Planted.cpp', '#include "toolkit/commandbars/KitControl.h"', 'platform/core/Planted.cpp:2: platform/core includes'),
    ('toolkit/Planted.cpp', '#include "link/LinkLock.h"', 'toolkit/Planted.cpp: in no layer'),
    ('link/Planted.cpp', '#include <wall/WallViewHost.h>', 'link/Planted.cpp:2: link includes wall/WallViewHost.h'),
    ('wall/Planted.cpp', '#include <link/LinkLock.h>', None),
    ('link/Planted.cpp', '#include <vector>', None),
]

# (planted file, its text, lines reported) for frames outside the link.
FRAME_CASES = [
    ('wall/Planted.cpp', 'void F() { Send("<WRPE,1,0>"); }\n', [1]),
    ('scenes/Planted.cpp', 'const char* f = "<%s,GDRS,%d>";\n', [1]),
    ('mainframe/Planted.cpp', 'x->SendRawString(b, n);\n', [1]),
    ('connect/Planted.cpp', '// sends "<CTMP>"\nint a;\n', []),
    ('toolkit/markup/Planted.cpp', 'const char* t = "<Border><TextBlock/>";\n', []),
    ('link/Planted.cpp', 'SendRawString("<CTMP>", 6);\n', []),
    ('tools/emulator/Planted.cpp', 'Reply("<RTOK>");\n', []),
    ('tools/Planted.cpp', 'const char* f = "<CTMP>";\n', [1]),  # beside the emulator, not in it
    ('scenes/SystemPlanDialog.cpp', 'link->SendRawString(typed.data(), n);\n', []),
    ('scenes/SystemPlanDialog.cpp', 'Send("<WRPE,1,0>");\n', [1]),
    ('scenes/Planted.cpp', 'link->SendRawString(typed.data(), n);\n', [1]),
]


def plant(root, files):
    for path, text in files.items():
        full = os.path.join(root, path)
        os.makedirs(os.path.dirname(full), exist_ok=True)
        with open(full, 'w', encoding='utf-8') as out:
            out.write(text)


class LayerCheck(unittest.TestCase):
    def setUp(self):
        self.table, errors = check_layers.read_table(TABLE)
        self.assertEqual(errors, [])

    def test_each_planted_include_is_judged_by_the_order(self):
        for path, line, expected in CASES:
            with self.subTest(path=path, line=line), tempfile.TemporaryDirectory() as root:
                plant(root, {header: '// header\n' for header in HEADERS})
                plant(root, {path: '// planted\n' + line + '\n'})
                problems = check_layers.check(root, self.table)
                if expected is None:
                    self.assertEqual(problems, [])
                else:
                    self.assertEqual(len(problems), 1, problems)
                    self.assertTrue(problems[0].startswith(expected), problems)

    def test_a_frame_spelled_or_sent_raw_outside_the_link_is_found(self):
        for path, text, lines in FRAME_CASES:
            with self.subTest(path=path, text=text), tempfile.TemporaryDirectory() as root:
                plant(root, {path: text})
                problems = check_layers.check_frames(root, self.table)
                self.assertEqual(problems, [f'{path}:{line}: a device frame outside the link' for line in lines])

    def test_a_generated_header_outside_the_tree_is_not_judged(self):
        with tempfile.TemporaryDirectory() as root:
            plant(root, {'external/Soap.cpp': '#include "soapH.h"\n#include "../../outside.h"\n'})
            self.assertEqual(check_layers.check(root, self.table), [])

    def test_an_include_listed_as_an_exception_passes_and_no_other(self):
        with tempfile.TemporaryDirectory() as root:
            plant(root, {'layers.txt': 'app\nlink\nwall\nexcept app -> link\n',
                         'link/LinkLock.h': '// header\n', 'wall/WallViewHost.h': '// header\n',
                         'app/Planted.cpp': '#include "link/LinkLock.h"\n#include "wall/WallViewHost.h"\n'})
            table, errors = check_layers.read_table(os.path.join(root, 'layers.txt'))
            self.assertEqual(errors, [])
            problems = check_layers.check(root, table)
            self.assertEqual(len(problems), 1, problems)
            self.assertTrue(problems[0].startswith('app/Planted.cpp:2: app includes wall/WallViewHost.h'), problems)

    def test_a_malformed_table_is_refused(self):
        with tempfile.TemporaryDirectory() as root:
            table = os.path.join(root, 'layers.txt')
            plant(root, {'layers.txt': 'app\nlink app\nexcept link wall\nexcept link -> nowhere\n'})
            _, errors = check_layers.read_table(table)
            self.assertEqual(len(errors), 3, errors)


if __name__ == '__main__':
    unittest.main()
