#!/usr/bin/env python3
"""Checks the language files: the three sources are well formed, have their
sections in alphabetical order and the same (section, key) pairs, the English
texts are ASCII and no text is empty; and every (section, key) the program's
code asks for (GetLanguageText("Section", "key") or LANGUAGE_KEY("Section",
"key"), or a helper called with a section and a "str", "MessBox" or
"PrintLog" key) exists in all three files. Each text is in its file's
language: no Chinese in the English file, no Chinese file text left in
English (names that read the same in every language aside), and no
simplified character in the traditional-Chinese file nor in the
traditional-Chinese sections of the resource scripts (opencc's s2t must
leave every text as it is; opencc is used here and when authoring, never by
the program).

usage: check_language_files.py SOURCE_ROOT
"""

import os
import re
import subprocess
import sys

# Texts that are empty on purpose in some files (the language has no entry
# for it, and a fallback to another language would be wrong): the input
# menu's third channel exists in the simplified-Chinese file only.
INTENDED_EMPTY = {('ZelTreeCtrl', 'strMenu13.1')}

# Texts that read the same in every language: protocol names and the device's
# own names for its sources.
SAME_IN_EVERY_LANGUAGE = {'TCP', 'UDP', 'Rtsp', 'BNCoutSYN2(3D VESION)'}
# Font face names: the face is found by the name it is installed under, which
# is the simplified-Chinese one in both Chinese files.
FACE_NAME_KEYS = {'strFont'}
CJK = re.compile('[\u3000-\u303f\u3400-\u4dbf\u4e00-\u9fff\uf900-\ufaff\uff00-\uffef]')
LATIN_WORD = re.compile('[A-Za-z]{2,}')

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


def language_problems(sources):
    """Texts in the wrong language or script."""
    problems = []
    english = sources['ENG'].texts()
    simplified = sources['CHN'].texts()
    for name in ('CHN', 'FANTI'):
        source = sources[name]
        for section, entries in source.sections:
            for key, value, line in entries:
                if (value and not CJK.search(value) and LATIN_WORD.search(value)
                        and value not in SAME_IN_EVERY_LANGUAGE):
                    problems.append('%s:%d: [%s] %s is left in English: "%s" (English file: "%s")'
                                    % (source.path, line, section, key, value, english.get((section, key), '')))
    fanti = sources['FANTI']
    entries = [(section, key, value, line) for section, items in fanti.sections for key, value, line in items]
    traditional = to_traditional([value for _, _, value, _ in entries])
    for (section, key, value, line), converted in zip(entries, traditional):
        if key in FACE_NAME_KEYS:
            if value != simplified.get((section, key), value):
                problems.append('%s:%d: [%s] %s names a font face not installed under that name: "%s"'
                                % (fanti.path, line, section, key, value))
        elif converted != value:
            problems.append('%s:%d: [%s] %s holds simplified characters: "%s" (traditional: "%s")'
                            % (fanti.path, line, section, key, value, converted))
    return problems


def to_traditional(texts):
    result = subprocess.run(['opencc', '-c', 's2t.json'], input='\n'.join(texts) + '\n',
                            capture_output=True, text=True, check=True)
    return result.stdout.split('\n')[:len(texts)]


def traditional_resource_problems(root):
    """The texts of the resource scripts' traditional-Chinese sections (dialog
    templates, string tables) hold no simplified character either."""
    problems = []
    folder = os.path.join(root, 'res')
    for name in sorted(os.listdir(folder)):
        if not name.endswith('.rc'):
            continue
        path = os.path.join(folder, name)
        with open(path, encoding='utf-8') as script:
            lines = script.read().split('\n')
        texts, where, traditional = [], [], False
        for number, line in enumerate(lines, 1):
            if line.startswith('LANGUAGE '):
                traditional = 'SUBLANG_CHINESE_TRADITIONAL' in line
            elif traditional:
                for text in re.findall(r'"([^"]*)"', line):
                    if CJK.search(text):
                        texts.append(text)
                        where.append(number)
        for text, converted, number in zip(texts, to_traditional(texts) if texts else [], where):
            if converted != text:
                problems.append('%s:%d: "%s" holds simplified characters ("%s")' % (path, number, text, converted))
    return problems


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
                if name == 'ENG' and (not value.isascii() or CJK.search(value)):
                    problems.append('%s:%d: [%s] %s is not ASCII' % (source.path, line, section, key))
    problems.extend(language_problems(sources))
    problems.extend(traditional_resource_problems(root))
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
