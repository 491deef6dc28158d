#!/usr/bin/env python3
"""ini-default.py FILE SECTION KEY VALUE: writes KEY=VALUE into [SECTION] of an
INI file unless the key is already there (an operator's choice stays). The
file keeps its encoding (UTF-16 with a byte-order mark, or 8-bit); a missing
file is created as 8-bit text, as the profile functions read it."""
import os
import sys


def main():
    path, section, key, value = sys.argv[1:5]
    raw = open(path, "rb").read() if os.path.exists(path) else b""
    utf16 = raw.startswith(b"\xff\xfe")
    text = raw[2:].decode("utf-16-le") if utf16 else raw.decode("latin-1")
    lines = text.splitlines()
    current = None
    insert_at = None
    for i, line in enumerate(lines):
        stripped = line.strip()
        if stripped.startswith("[") and stripped.endswith("]"):
            if current is not None and current.lower() == section.lower() and insert_at is None:
                insert_at = i
            current = stripped[1:-1]
            continue
        if current is not None and current.lower() == section.lower():
            name = stripped.split("=", 1)[0].strip()
            if name.lower() == key.lower():
                return 0
    entry = f"{key}={value}"
    if current is not None and current.lower() == section.lower() and insert_at is None:
        lines.append(entry)
    elif insert_at is not None:
        lines.insert(insert_at, entry)
    else:
        lines += [f"[{section}]", entry]
    out = "\r\n".join(lines) + "\r\n"
    os.makedirs(os.path.dirname(path) or ".", exist_ok=True)
    with open(path, "wb") as f:
        f.write(b"\xff\xfe" + out.encode("utf-16-le") if utf16 else out.encode("latin-1"))
    return 0


if __name__ == "__main__":
    sys.exit(main())
