#!/usr/bin/env python3
"""Checks the language files: the three sources are well formed, have their
sections in alphabetical order and the same (section, key) pairs, the English
texts are ASCII and no text is empty; and every (section, key) the program's
code asks for (GetLanguageText("Section", "key") or LANGUAGE_KEY("Section",
"key"), or a helper called with a section and a "str", "MessBox" or
"PrintLog" key) exists in all three files.

usage: check_language_files.py SOURCE_ROOT
"""

import os
import re
import sys

# Texts that are empty on purpose in some files (the language has no entry
# for it, and a fallback to another language would be wrong): the input
# menu's third channel exists in the simplified-Chinese file only.
INTENDED_EMPTY = {('ZelTreeCtrl', 'strMenu13.1')}

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from langini import LanguageSource  # noqa: E402

LANGUAGES = ('CHN', 'ENG', 'FANTI')
LOOKUP = re.compile(r'\b(?:GetLanguageText|LANGUAGE_KEY)\s*\(\s*"([^"]*)"\s*,\s*"([^"]*)"\s*\)')
# Helpers that take a section and a key and look the text up themselves
# (for example a text with a number after it): any call whose first two
# arguments are a section name and a key named the language files' way.
HELPER_LOOKUP = re.compile(r'\b\w+\s*\(\s*"([A-Za-z]\w*)"\s*,\s*"((?:str|MessBox|PrintLog)\w*)"')
# Code folders of the program; tests and tools may ask for keys that are
# missing on purpose.
SKIPPED = {'tests', 'tools', 'scripts', 'cmake', 'docs', '.git', '.ci'}


def code_lookups(root):
    found = {}
    for folder in sorted(os.listdir(root)):
        path = os.path.join(root, folder)
        if folder in SKIPPED or folder.startswith('build') or not os.path.isdir(path):
            continue
        for directory, _, files in os.walk(path):
            for name in files:
                if not name.endswith(('.cpp', '.h')):
                    continue
                file_path = os.path.join(directory, name)
                with open(file_path, encoding='utf-8', errors='replace') as handle:
                    text = handle.read()
                matches = list(LOOKUP.finditer(text)) + list(HELPER_LOOKUP.finditer(text))
                for match in matches:
                    line = text.count('\n', 0, match.start()) + 1
                    found.setdefault((match.group(1), match.group(2)), '%s:%d' % (file_path, line))
    return found


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    root = sys.argv[1]
    folder = os.path.join(root, 'res', 'lang')
    problems = []
    sources = {name: LanguageSource(os.path.join(folder, name + '.ini')) for name in LANGUAGES}
    for name, source in sources.items():
        problems.extend(source.problems)
        names = [section for section, _ in source.sections]
        if names != sorted(names, key=str.lower):
            problems.append('%s: sections are not in alphabetical order' % source.path)
        if len(set(names)) != len(names):
            problems.append('%s: a section appears twice' % source.path)
        for section, entries in source.sections:
            keys = [key for key, _, _ in entries]
            for key in sorted(set(k for k in keys if keys.count(k) > 1)):
                problems.append('%s: [%s] %s appears twice' % (source.path, section, key))
            for key, value, line in entries:
                if not value and (section, key) not in INTENDED_EMPTY:
                    problems.append('%s:%d: [%s] %s has no text' % (source.path, line, section, key))
                if name == 'ENG' and not value.isascii():
                    problems.append('%s:%d: [%s] %s is not ASCII' % (source.path, line, section, key))
    texts = {name: source.texts() for name, source in sources.items()}
    everything = set().union(*texts.values())
    for pair in sorted(everything):
        lacking = [name for name in LANGUAGES if pair not in texts[name]]
        if lacking:
            problems.append('[%s] %s is missing from %s' % (pair[0], pair[1], ', '.join(lacking)))
    for pair, where in sorted(code_lookups(root).items()):
        lacking = [name for name in LANGUAGES if pair not in texts[name]]
        if lacking:
            problems.append('%s asks for [%s] %s, missing from %s' % (where, pair[0], pair[1], ', '.join(lacking)))
    if problems:
        print('\n'.join(problems))
        sys.exit(1)
    print('language files: %d texts in each of %s; every key the code asks for is there'
          % (len(everything), ', '.join(LANGUAGES)))


if __name__ == '__main__':
    main()
