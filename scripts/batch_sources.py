#!/usr/bin/env python3
# Groups a library's sources into batches, each compiled as one translation
# unit that includes its sources in turn (cmake/OrvantaTargets.cmake).
#
# A batch must compile each of its sources as that source compiles alone.
# Two things of one source can reach a later one in the same unit:
# - names of internal linkage (an anonymous namespace, `static` at namespace
#   scope): a later source that declares or merely uses the same name would
#   meet a redefinition, an ambiguity, or, worst, an overload that silently
#   wins its call. Sources are kept apart when one's internal names appear
#   among the other's identifiers (either way round);
# - a `using namespace`, a `#define`, `#undef` or `#pragma`: such a source is
#   the last of its batch.
# The scan is lexical (comments and literals dropped, braces followed); it
# reads only what these rules need.
#
#   batch_sources.py write ROOT OUTDIR TARGET SIZE SOURCE...
#       writes OUTDIR/TARGET_<n>.cpp (only when its text changes, so a new
#       configure compiles nothing again), removes stale ones, and prints
#       the batch files, one per line. SOURCE is relative to ROOT.
#   batch_sources.py check ROOT BUILD
#       checks every batch file under BUILD against the sources as they are
#       now; prints each conflict and exits 1 when there is one (a stale
#       build folder: configure it again).
import os
import re
import sys

TOKEN = re.compile(r'[A-Za-z_][A-Za-z0-9_]*|::|\S')
DROP = re.compile(
    r'//[^\n]*|/\*.*?\*/|R"([^(\s]*)\(.*?\)\1"|"(?:\\.|[^"\\\n])*"|\'(?:\\.|[^\'\\\n])*\'',
    re.S)
KEYWORDS = {'struct', 'class', 'union', 'enum'}
SKIP = {'const', 'constexpr', 'static', 'inline', 'volatile', 'unsigned', 'signed', 'final',
        'operator', 'template', 'typename', 'noexcept', 'override', 'thread_local', 'extern',
        'mutable', 'auto', 'void', 'int', 'long', 'short', 'char', 'bool', 'float', 'double'}


class Scan:
    """What one source brings into a batch: its internal names, every
    identifier it uses, and whether it must close its batch."""

    def __init__(self, text):
        self.closes = bool(re.search(r'^\s*#\s*(define|undef|pragma)\b', text, re.M))
        code = DROP.sub(' ', text)
        code = re.sub(r'^\s*#.*?(?<!\\)$', ' ', code, flags=re.M | re.S)
        self.tokens = TOKEN.findall(code)
        self.identifiers = {t for t in self.tokens if t[0].isalpha() or t[0] == '_'}
        self.internal = set()
        self._walk()

    def _walk(self):
        scopes = []             # 'ns', 'anon' or 'block' per open brace
        statement = []
        tokens = self.tokens
        i = 0
        while i < len(tokens):
            t = tokens[i]
            at_namespace_scope = all(s != 'block' for s in scopes)
            if not at_namespace_scope:
                if t == '{':
                    scopes.append('block')
                elif t == '}':
                    scopes.pop()
                i += 1
                continue
            # (A macro invocation with no ';' may come before it.)
            if t == 'namespace' and statement[-1:] != ['using']:
                j = i + 1
                while j < len(tokens) and tokens[j] not in ('{', ';', '='):
                    j += 1
                if j < len(tokens) and tokens[j] == '{':
                    scopes.append('anon' if j == i + 1 else 'ns')
                    statement = []
                    i = j + 1
                    continue
            if t == 'using' and tokens[i + 1:i + 2] == ['namespace']:
                self.closes = True
            if t == 'extern' and tokens[i + 1:i + 2] == ['{']:
                scopes.append('ns')
                i += 2
                continue
            if t == '}':
                if scopes:
                    scopes.pop()
                statement = []
                i += 1
                continue
            if t in (';', '{'):
                internal = 'anon' in scopes or (statement[:1] == ['static'])
                if internal:
                    self._declared(statement, opens=(t == '{'))
                if t == '{':
                    # An enumeration's body: its enumerators are names of
                    # the scope the enumeration is declared in.
                    if 'enum' in statement and 'class' not in statement and internal:
                        self._enumerators(i + 1)
                    scopes.append('block')
                statement = []
                i += 1
                continue
            statement.append(t)
            i += 1

    def _enumerators(self, i):
        expect = True
        depth = 0
        tokens = self.tokens
        while i < len(tokens) and not (tokens[i] == '}' and depth == 0):
            t = tokens[i]
            if t in ('(', '{', '['):
                depth += 1
            elif t in (')', '}', ']'):
                depth -= 1
            elif t == ',' and depth == 0:
                expect = True
            elif expect and re.match(r'[A-Za-z_]', t):
                self.internal.add(t)
                expect = False
            else:
                expect = False
            i += 1

    def _declared(self, statement, opens):
        if not statement:
            return
        for k, w in enumerate(statement):
            if w in KEYWORDS and '(' not in statement[:k]:
                rest = [x for x in statement[k + 1:] if x not in SKIP and x != 'class']
                if rest and re.match(r'[A-Za-z_]', rest[0]) and (opens or len(rest) == 1):
                    self.internal.add(rest[0])
                    return
        if statement[:2] == ['using', 'namespace']:
            return
        if statement[0] == 'using' and '=' in statement:
            self.internal.add(statement[1])
            return
        # Declarators split at the commas outside brackets (template
        # arguments count as brackets before the first '=' or '(').
        pieces, piece, depth, angle, seen_init = [], [], 0, 0, False
        for w in statement:
            if w in ('(', '[', '{'):
                depth += 1
                seen_init = seen_init or w == '('
            elif w in (')', ']', '}'):
                depth -= 1
            elif w == '=':
                seen_init = True
            elif not seen_init and w == '<':
                angle += 1
            elif not seen_init and w == '>':
                angle -= 1
            if w == ',' and depth == 0 and angle <= 0:
                pieces.append(piece)
                piece = []
                continue
            piece.append(w)
        pieces.append(piece)
        for piece in pieces:
            name = None
            for w in piece:
                if w in ('=', '(', '[', '{'):
                    break
                if re.match(r'[A-Za-z_]', w) and w not in SKIP:
                    name = w
            if name:
                self.internal.add(name)


def scan_file(root, source):
    with open(os.path.join(root, source), encoding='utf-8', errors='replace') as f:
        return Scan(f.read())


def conflict(a, b):
    """The names by which source `a`, earlier in a unit, and `b` meet."""
    return (a.internal & b.identifiers) | (b.internal & a.identifiers)


def plan(root, sources, size):
    scans = {s: scan_file(root, s) for s in sources}
    batches = []                # [members, closed]
    # Sources that must end a batch are placed after all others, each as
    # the last of a batch that still has room.
    ordered = [s for s in sources if not scans[s].closes] + [s for s in sources if scans[s].closes]
    for source in ordered:
        scan = scans[source]
        for batch in batches:
            members, closed = batch
            if closed or len(members) >= size:
                continue
            if any(conflict(scans[m], scan) for m in members):
                continue
            members.append(source)
            batch[1] = scan.closes
            break
        else:
            batches.append([[source], scan.closes])
    return [members for members, _ in batches]


def text_of(target, members):
    lines = ["// Generated by the build: one batch of %s's sources.\n" % target]
    lines += ['#include "%s"\n' % m for m in members]
    return ''.join(lines)


def write(root, outdir, target, size, sources):
    os.makedirs(outdir, exist_ok=True)
    wanted = {}
    for n, members in enumerate(plan(root, sources, size)):
        wanted[os.path.join(outdir, '%s_%d.cpp' % (target, n))] = text_of(target, members)
    for name in os.listdir(outdir):
        path = os.path.join(outdir, name)
        if re.fullmatch(re.escape(target) + r'_\d+\.cpp', name) and path not in wanted:
            os.remove(path)
    for path, text in wanted.items():
        old = None
        if os.path.exists(path):
            with open(path, encoding='utf-8') as f:
                old = f.read()
        if old != text:
            with open(path, 'w', encoding='utf-8') as f:
                f.write(text)
        print(path)


def check(root, build):
    failures = 0
    for folder, folders, files in os.walk(build):
        folders[:] = [f for f in folders if f not in ('CMakeFiles', 'wineprefix')]
        if os.path.basename(folder) != 'batches':
            continue
        for name in sorted(f for f in files if f.endswith('.cpp')):
            with open(os.path.join(folder, name), encoding='utf-8') as f:
                members = re.findall(r'^#include "([^"]+)"$', f.read(), re.M)
            scans = [(m, scan_file(root, m)) for m in members]
            for k, (later, b) in enumerate(scans):
                for earlier, a in scans[:k]:
                    names = conflict(a, b)
                    if names:
                        print('%s: %s and %s share %s' % (name, earlier, later, ', '.join(sorted(names))))
                        failures += 1
                if b.closes and k != len(scans) - 1:
                    print('%s: %s must end its batch (using namespace, #define, #undef or #pragma)' % (name, later))
                    failures += 1
    return 1 if failures else 0


def main(argv):
    if len(argv) >= 6 and argv[1] == 'write':
        write(argv[2], argv[3], argv[4], int(argv[5]), argv[6:])
        return 0
    if len(argv) == 4 and argv[1] == 'check':
        return check(argv[2], argv[3])
    sys.stderr.write('usage: batch_sources.py write ROOT OUTDIR TARGET SIZE SOURCE... | check ROOT BUILD\n')
    return 2


if __name__ == '__main__':
    sys.exit(main(sys.argv))
