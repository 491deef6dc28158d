#!/usr/bin/env python3
"""Builds the language files the program uses from their UTF-8 sources:
ENG.ini as ASCII text, CHN.ini and FANTI.ini as UTF-16 little-endian text
with the byte-order mark, all with CR LF line ends. Writes each file to
every output folder given.

usage: build_language_files.py SOURCE_FOLDER OUTPUT_FOLDER...
"""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from langini import LanguageSource, render  # noqa: E402

ENCODINGS = {'ENG': 'ascii', 'CHN': 'utf-16-le', 'FANTI': 'utf-16-le'}


def main(argv):
    if len(argv) < 3:
        sys.exit(__doc__)
    source_folder, outputs = argv[1], argv[2:]
    for name, encoding in ENCODINGS.items():
        source = LanguageSource(os.path.join(source_folder, name + '.ini'))
        if source.problems:
            sys.exit('\n'.join(source.problems))
        text = render(source)
        try:
            data = text.encode(encoding)
        except UnicodeEncodeError as error:
            sys.exit('%s: only ASCII text belongs in the English file (%s)' % (source.path, error))
        if encoding == 'utf-16-le':
            data = b'\xff\xfe' + data
        for folder in outputs:
            os.makedirs(folder, exist_ok=True)
            target = os.path.join(folder, name + '.ini')
            old = None
            if os.path.exists(target):
                with open(target, 'rb') as handle:
                    old = handle.read()
            if old != data:
                with open(target, 'wb') as handle:
                    handle.write(data)


if __name__ == '__main__':
    main(sys.argv)
