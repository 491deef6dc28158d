#!/usr/bin/env python3
# Holds every `#include "…"` and `#include <…>` of the product to the folder
# layers of docs/layers.txt: an include may only run down the order (or name
# a known exception). Also holds device frames to the link: outside `link/`
# (and the emulator, which answers them) no code spells a frame or sends raw
# text, but for the plan dialog, which sends the text the operator wrote as
# it is. Prints each offending line and exits 1 when there is one.
#   check_layers.py SOURCE_ROOT [TABLE]
import os
import re
import sys

SOURCE_SUFFIXES = ('.h', '.hpp', '.inl', '.c', '.cpp', '.rc')
INCLUDE = re.compile(r'^\s*#\s*include\s*(?:"([^"]+)"|<([^>]+)>)')
# A string literal that starts a device frame ("<WORD…", "<3X,WORD…",
# "<%s,WORD…"), and a call that sends raw text.
FRAME_LITERAL = re.compile(r'"<(?:[^",>]*,)?[A-Z][A-Z0-9]{3}[,>]')
RAW_SEND = re.compile(r'\bSendRawString(?:Copy)?\s*\(')
# Where frames may be built and sent raw.
FRAME_HOMES = ('link/', 'tools/emulator/')
# Where text may be sent raw that is no frame of the program's own: a plan's
# command for the processor, which the operator wrote.
RAW_TEXT_SENDERS = ('scenes/SystemPlanDialog.cpp',)


class Table:
    def __init__(self, level_of, exceptions):
        self.level_of = level_of        # folder -> layer number
        self.exceptions = exceptions    # {(from, to)}

    def folder_of(self, path):
        """The deepest folder of the table that holds `path` (relative, '/')."""
        parts = path.split('/')
        for depth in range(len(parts) - 1, 0, -1):
            folder = '/'.join(parts[:depth])
            if folder in self.level_of:
                return folder
        return None

    def roots(self):
        return sorted({folder.split('/')[0] for folder in self.level_of})

    def allows(self, source, target):
        if source == target or (source, target) in self.exceptions:
            return True
        return self.level_of[target] < self.level_of[source]


def read_table(path):
    level_of, exceptions, errors = {}, set(), []
    level = 0
    for number, raw in enumerate(open(path, encoding='utf-8'), 1):
        line = raw.split('#', 1)[0].strip()
        if not line:
            continue
        words = line.split()
        if words[0] == 'except':
            if len(words) != 4 or words[2] != '->':
                errors.append(f'{path}:{number}: expected "except FROM -> TO"')
                continue
            exceptions.add((words[1], words[3]))
            continue
        for folder in words:
            if folder in level_of:
                errors.append(f'{path}:{number}: {folder} is listed twice')
            level_of[folder] = level
        level += 1
    for source, target in exceptions:
        for folder in (source, target):
            if folder not in level_of:
                errors.append(f'{path}: exception names {folder}, which is in no layer')
    return Table(level_of, exceptions), errors


def product_files(root, table):
    for top in table.roots():
        for folder, subfolders, files in os.walk(os.path.join(root, top)):
            subfolders.sort()
            for name in sorted(files):
                if name.endswith(SOURCE_SUFFIXES):
                    yield os.path.relpath(os.path.join(folder, name), root).replace(os.sep, '/')


def resolve(root, including, target, angle=False):
    """The included file as a path relative to the root, or None when it is
    not in the source tree (a generated header of the build folder, or a
    system header). An angle include is looked for from the root only."""
    for base in ([''] if angle else [os.path.dirname(including), '']):
        candidate = os.path.normpath(os.path.join(base, target)).replace(os.sep, '/')
        if not candidate.startswith('../') and os.path.isfile(os.path.join(root, candidate)):
            return candidate
    return None


def check(root, table):
    problems = []
    for path in product_files(root, table):
        source = table.folder_of(path)
        if source is None:
            problems.append(f'{path}: in no layer of the table')
            continue
        with open(os.path.join(root, path), encoding='utf-8', errors='replace') as text:
            for number, line in enumerate(text, 1):
                match = INCLUDE.match(line)
                if not match:
                    continue
                if match.group(1) is not None:
                    included = resolve(root, path, match.group(1))
                else:
                    included = resolve(root, path, match.group(2), angle=True)
                if included is None:
                    continue
                target = table.folder_of(included)
                if target is None:
                    problems.append(f'{path}:{number}: includes {included}, which is in no layer')
                elif not table.allows(source, target):
                    problems.append(f'{path}:{number}: {source} includes {included} '
                                    f'({target} is not below {source})')
    return problems


def code_of(line):
    """The line without its // comment (a "//" inside a string is rare
    enough in this code to be taken as a comment too)."""
    return line.split('//', 1)[0]


def check_frames(root, table):
    problems = []
    for path in product_files(root, table):
        if path.startswith(FRAME_HOMES) or path.endswith('.rc'):
            continue
        with open(os.path.join(root, path), encoding='utf-8', errors='replace') as text:
            for number, line in enumerate(text, 1):
                code = code_of(line)
                if code.lstrip().startswith('*'):
                    continue
                if FRAME_LITERAL.search(code) or (RAW_SEND.search(code) and path not in RAW_TEXT_SENDERS):
                    problems.append(f'{path}:{number}: a device frame outside the link')
    return problems


def main(argv):
    if len(argv) not in (2, 3):
        print(__doc__ or 'usage: check_layers.py SOURCE_ROOT [TABLE]', file=sys.stderr)
        return 2
    root = argv[1]
    table_path = argv[2] if len(argv) == 3 else os.path.join(root, 'docs', 'layers.txt')
    table, errors = read_table(table_path)
    problems = errors + check(root, table) + check_frames(root, table)
    for problem in problems:
        print(problem)
    if problems:
        print(f'{len(problems)} line(s) against the layers of {table_path}')
        return 1
    return 0


if __name__ == '__main__':
    sys.exit(main(sys.argv))
