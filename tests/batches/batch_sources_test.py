#!/usr/bin/env python3
# The batching of a library's sources: sources that would meet through a
# name of internal linkage (the same helper, a helper one of them calls as
# the system's function, an overload that would silently win a call) land
# in different batches; a source with a `using namespace`, a `#define`, an
# `#undef` or a `#pragma` ends its batch; names in comments and strings do
# not count; the check finds a stale batch.
#   batch_sources_test.py SOURCE_ROOT
import io
import os
import sys
import tempfile
import unittest
from contextlib import redirect_stdout

ROOT = os.path.abspath(sys.argv.pop(1) if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), '..', '..'))
sys.path.insert(0, os.path.join(ROOT, 'scripts'))
import batch_sources  # noqa: E402

PLAIN = 'void Plain%d() {}\n'

# (name, {file: text}, expected: True when a.cpp and b.cpp may share a batch)
CASES = [
    ('the same helper', {
        'a.cpp': 'namespace {\nCString Text(const char* key) { return key; }\n}\n',
        'b.cpp': 'namespace {\nCString Text(const char* key) { return key; }\n}\n'}, False),
    ('an overload that would win the call', {
        'a.cpp': 'namespace {\nHFONT CachedFont(LPCWSTR face) { return 0; }\n}\n',
        'b.cpp': 'namespace {\nFont* CachedFont(const std::wstring& face);\n}\nvoid F() { CachedFont(L"x"); }\n'}, False),
    ('a helper the other calls as the system function', {
        'a.cpp': 'namespace {\nint MulDiv(int a, int b, int c) { return a; }\n}\n',
        'b.cpp': 'int Scale(int v) { return ::MulDiv(v, 96, 72); }\n'}, False),
    ('a static function', {
        'a.cpp': 'static bool IsKeyDown(int key) { return key; }\n',
        'b.cpp': 'bool Pressed() { return IsKeyDown(1); }\n'}, False),
    ('a macro with no semicolon before the namespace', {
        'a.cpp': 'IMPLEMENT_DYNCREATE(CMenu, CObject)\n\nnamespace {\nHBITMAP BitmapOf(const CBitmap* p) { return 0; }\n}\n',
        'b.cpp': 'namespace {\nHBITMAP BitmapOf(const CBitmap* p) { return 0; }\n}\n'}, False),
    ('the second of a list of constants', {
        'a.cpp': 'namespace {\nconstexpr int kSelectAll = 1, kUncheck = 2, kInvert = 3;\n}\n',
        'b.cpp': 'int F() { return kInvert; }\n'}, False),
    ('an enumerator', {
        'a.cpp': 'namespace {\nenum { kTimerGripper = 1, kTimerFade };\n}\n',
        'b.cpp': 'const int kTimerFade = 7;\n'}, False),
    ('a constant of a template type', {
        'a.cpp': 'namespace {\nconst std::map<int, int> kTable = {{1, 2}};\n}\n',
        'b.cpp': 'int F(std::map<int, int>& kTable2) { return kTable.size(); }\n'}, False),
    ('names only in comments and strings', {
        'a.cpp': 'namespace {\nCString Text(const char* key) { return key; }\n}\n',
        'b.cpp': '// Text is read by the dialog\nconst char* k = "Text";\nvoid Other() {}\n'}, True),
    ('external names and members', {
        'a.cpp': 'namespace wallmath {\nint Clamp(int v) { return v; }\n}\nstruct Box { static int Count(); };\n',
        'b.cpp': 'namespace wallmath {\nint Other(int v) { return Clamp(v); }\n}\nint Count() { return 0; }\n'}, True),
]


def plant(root, files):
    for path, text in files.items():
        with open(os.path.join(root, path), 'w', encoding='utf-8') as out:
            out.write(text)


def batches(root, sources, size):
    with redirect_stdout(io.StringIO()) as out:
        batch_sources.write(root, os.path.join(root, 'batches'), 'lib', size, sources)
    result = []
    for path in out.getvalue().split():
        with open(path, encoding='utf-8') as f:
            result.append([line.split('"')[1] for line in f if line.startswith('#include')])
    return result


class Batching(unittest.TestCase):
    def test_sources_that_meet_through_an_internal_name_are_kept_apart(self):
        for name, files, together in CASES:
            with self.subTest(case=name), tempfile.TemporaryDirectory() as root:
                plant(root, files)
                self.assertEqual(batches(root, ['a.cpp', 'b.cpp'], 8),
                                 [['a.cpp', 'b.cpp']] if together else [['a.cpp'], ['b.cpp']])

    def test_a_using_directive_or_a_define_ends_the_batch(self):
        for closing in ('using namespace portconfig;\n', '#define PORT_GETTER(x) x\n', '#undef min\n',
                        '#pragma GCC diagnostic ignored "-Wunused"\n'):
            with self.subTest(closing=closing), tempfile.TemporaryDirectory() as root:
                plant(root, {'a.cpp': closing + 'void A() {}\n'})
                plant(root, {'%s.cpp' % c: PLAIN % i for i, c in enumerate('bcd')})
                self.assertEqual(batches(root, ['a.cpp', 'b.cpp', 'c.cpp', 'd.cpp'], 8),
                                 [['b.cpp', 'c.cpp', 'd.cpp', 'a.cpp']])

    def test_batches_hold_at_most_their_size_and_stale_ones_go(self):
        with tempfile.TemporaryDirectory() as root:
            sources = ['s%d.cpp' % i for i in range(7)]
            plant(root, {s: PLAIN % i for i, s in enumerate(sources)})
            self.assertEqual([len(b) for b in batches(root, sources, 3)], [3, 3, 1])
            self.assertEqual(batches(root, sources, 8), [sources])
            self.assertEqual(sorted(os.listdir(os.path.join(root, 'batches'))), ['lib_0.cpp'])

    def test_the_check_names_a_stale_batch(self):
        with tempfile.TemporaryDirectory() as root:
            plant(root, CASES[0][1])
            os.makedirs(os.path.join(root, 'build', 'batches'))
            with open(os.path.join(root, 'build', 'batches', 'lib_0.cpp'), 'w') as f:
                f.write('#include "a.cpp"\n#include "b.cpp"\n')
            with redirect_stdout(io.StringIO()) as out:
                self.assertEqual(batch_sources.check(root, os.path.join(root, 'build')), 1)
            self.assertIn('lib_0.cpp: a.cpp and b.cpp share Text', out.getvalue())
            with open(os.path.join(root, 'build', 'batches', 'lib_0.cpp'), 'w') as f:
                f.write('#include "a.cpp"\n')
            with redirect_stdout(io.StringIO()):
                self.assertEqual(batch_sources.check(root, os.path.join(root, 'build')), 0)


if __name__ == '__main__':
    unittest.main()
