#!/bin/bash
# Names what the main window's thread did while its answers were late: runs
# the window-answer benchmarks with the stack sampler on and writes, for each
# late answer, the functions most often on the thread's stack meanwhile.
#   scripts/stall_trace.sh [benchmark filter regex] [output file]
set -euo pipefail
source "$(dirname "$0")/common.sh"
source "$ROOT/scripts/display.sh"
bash "$ROOT/scripts/build.sh"
trap stop_session EXIT
start_display_and_wineserver
exe="$BUILD/bench/main_window_bench.exe"
raw="$(mktemp)"
ORVANTA_STALL_TRACE=1 "$BUILD/wine-run" "$exe" --benchmark_filter="${1:-AnswersDuring}" 2>"$raw"
base="$(x86_64-w64-mingw32-objdump -p "$exe" | awk '/^ImageBase/ {print $2}')"
python3 - "$raw" "$exe" "$base" >"${2:-/dev/stdout}" <<'PY'
import re, subprocess, sys
raw, exe, base = sys.argv[1], sys.argv[2], int(sys.argv[3], 16)
lines = open(raw, errors="replace").read().splitlines()
offsets = sorted({int(m.group(1), 16) for l in lines for m in [re.search(r"exe\+0x([0-9a-f]+)", l)] if m})
names = {}
if offsets:
    out = subprocess.run(["x86_64-w64-mingw32-addr2line", "-f", "-C", "-e", exe] + [hex(base + o) for o in offsets],
                         capture_output=True, text=True).stdout.splitlines()
    for i, o in enumerate(offsets):
        function, place = out[2 * i], out[2 * i + 1]
        names[o] = "%s  %s" % (function[:110], place.split("/")[-1])
for l in lines:
    m = re.search(r"exe\+0x([0-9a-f]+)", l)
    print(l[:m.start()] + names[int(m.group(1), 16)] if m else l)
PY
rm -f "$raw"
