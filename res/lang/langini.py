"""Reading the UTF-8 sources of the language files (shared by the scripts
beside it): ordered sections of (key, value, line) with their problems."""

import re

SECTION = re.compile(r'^\[(?P<name>[^\]]+)\]\s*$')
ENTRY = re.compile(r'^(?P<key>[A-Za-z0-9_.]+)\s*=\s?(?P<value>.*)$')


class LanguageSource:
    def __init__(self, path):
        self.path = path
        self.sections = []          # [(name, [(key, value, line)])]
        self.problems = []
        with open(path, encoding='utf-8') as handle:
            text = handle.read()
        if text.startswith('\ufeff'):
            self.problems.append('%s: starts with a byte-order mark; keep the source plain UTF-8' % path)
            text = text[1:]
        current = None
        for number, raw in enumerate(text.splitlines(), 1):
            line = raw.strip()
            if not line or line.startswith(';'):
                continue
            match = SECTION.match(line)
            if match:
                current = (match.group('name'), [])
                self.sections.append(current)
                continue
            match = ENTRY.match(line)
            if not match or current is None:
                self.problems.append('%s:%d: not a section or "key = value" line' % (path, number))
                continue
            value = match.group('value').strip()
            if len(value) >= 2 and value.startswith('"') and value.endswith('"'):
                value = value[1:-1]
            current[1].append((match.group('key'), value, number))

    def texts(self):
        """{(section, key): value}"""
        return {(name, key): value for name, entries in self.sections for key, value, _ in entries}


def value_line(key, value):
    """One "key = value" line; blanks at either end survive only in quotes."""
    if value != value.strip() or (value.startswith('"') and value.endswith('"') and len(value) >= 2):
        value = '"%s"' % value
    return '%s = %s' % (key, value)


def render(source):
    """The file's text with CR LF line ends, sections and keys in source order."""
    lines = []
    for name, entries in source.sections:
        if lines:
            lines.append('')
        lines.append('[%s]' % name)
        lines.extend(value_line(key, value) for key, value, _ in entries)
    return '\r\n'.join(lines) + '\r\n'
