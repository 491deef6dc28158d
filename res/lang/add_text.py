#!/usr/bin/env python3
"""Adds (or replaces) one text in the language sources: the English text in
ENG.ini, the simplified Chinese one in CHN.ini and, unless given, the
traditional Chinese one derived with opencc (s2t) in FANTI.ini. Sections
stay in alphabetical order, keys too.

usage: add_text.py SECTION KEY ENGLISH SIMPLIFIED [TRADITIONAL]
"""

import os
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from langini import LanguageSource, value_line  # noqa: E402

FOLDER = os.path.dirname(os.path.abspath(__file__))


def header_lines(path):
    lines = []
    with open(path, encoding='utf-8') as handle:
        for line in handle:
            if line.startswith('['):
                break
            lines.append(line.rstrip('\n'))
    while lines and not lines[-1].strip():
        lines.pop()
    return lines


def put(name, section, key, text):
    path = os.path.join(FOLDER, name + '.ini')
    source = LanguageSource(path)
    if source.problems:
        sys.exit('\n'.join(source.problems))
    sections = {s: {k: v for k, v, _ in entries} for s, entries in source.sections}
    sections.setdefault(section, {})[key] = text
    lines = header_lines(path)
    for name_ in sorted(sections, key=str.lower):
        lines.append('')
        lines.append('[%s]' % name_)
        lines.extend(value_line(k, v) for k, v in sorted(sections[name_].items(), key=lambda kv: kv[0].lower()))
    with open(path, 'w', encoding='utf-8', newline='\n') as handle:
        handle.write('\n'.join(lines) + '\n')


def main(argv):
    if len(argv) not in (5, 6):
        sys.exit(__doc__)
    section, key, english, simplified = argv[1:5]
    if not english.isascii():
        sys.exit('the English text must be ASCII')
    traditional = argv[5] if len(argv) == 6 else subprocess.run(
        ['opencc', '-c', 's2t.json'], input=simplified, capture_output=True, text=True, check=True).stdout.rstrip('\n')
    put('ENG', section, key, english)
    put('CHN', section, key, simplified)
    put('FANTI', section, key, traditional)
    print('[%s] %s: %s | %s | %s' % (section, key, english, simplified, traditional))


if __name__ == '__main__':
    main(sys.argv)
