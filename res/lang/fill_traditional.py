#!/usr/bin/env python3
"""Adds to FANTI.ini every (section, key) that CHN.ini has and FANTI.ini
lacks, converting the simplified text with opencc (s2t), and writes the
sections in alphabetical order. Review the added lines before committing.

usage: fill_traditional.py [FOLDER]   (default: the folder of this script)
"""

import os
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from langini import LanguageSource, value_line  # noqa: E402

HEADER = """; 繁體中文界面文字 (traditional Chinese texts of the user interface), one
; section per owning class or dialog, sections in alphabetical order. UTF-8
; source: build_language_files.py writes the UTF-16 file the program uses.
; Keep the same keys in CHN.ini and ENG.ini.
"""


def to_traditional(texts):
    if not texts:
        return []
    result = subprocess.run(['opencc', '-c', 's2t.json'], input='\n'.join(texts) + '\n',
                            capture_output=True, text=True, check=True)
    return result.stdout.split('\n')[:len(texts)]


def main():
    folder = sys.argv[1] if len(sys.argv) > 1 else os.path.dirname(os.path.abspath(__file__))
    chn = LanguageSource(os.path.join(folder, 'CHN.ini'))
    fanti_path = os.path.join(folder, 'FANTI.ini')
    fanti = LanguageSource(fanti_path) if os.path.exists(fanti_path) else None
    have = fanti.texts() if fanti else {}
    missing = [(s, k, v) for s, entries in chn.sections for k, v, _ in entries if (s, k) not in have]
    converted = to_traditional([v for _, _, v in missing])
    merged = {}
    for section, entries in (fanti.sections if fanti else []):
        merged.setdefault(section, {}).update({k: v for k, v, _ in entries})
    for (section, key, _), text in zip(missing, converted):
        merged.setdefault(section, {})[key] = text
    lines = [HEADER.rstrip('\n')]
    for section in sorted(merged, key=str.lower):
        lines.append('')
        lines.append('[%s]' % section)
        lines.extend(value_line(k, v) for k, v in sorted(merged[section].items(), key=lambda kv: kv[0].lower()))
    with open(fanti_path, 'w', encoding='utf-8', newline='\n') as handle:
        handle.write('\n'.join(lines) + '\n')
    print('added %d texts to %s' % (len(missing), fanti_path))


if __name__ == '__main__':
    main()
