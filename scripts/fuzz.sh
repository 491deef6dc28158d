#!/bin/bash
# Builds the libFuzzer targets natively with clang under AddressSanitizer and
# UndefinedBehaviorSanitizer (tests/native, ORVANTA_FUZZ=ON) and runs one:
#   scripts/fuzz.sh TARGET [SECONDS] [more libFuzzer options]
# e.g. scripts/fuzz.sh markup_parser 600. Without a target it lists them.
# Seeds: tests/fuzz/TARGET.seeds (one input per line, as bytes) or
# tests/fuzz/TARGET.utf16.seeds (one per line, turned into UTF-16LE). The
# corpus grows in build/fuzz/corpus/TARGET; findings land in build/fuzz/.
set -euo pipefail
source "$(dirname "$0")/common.sh"
FUZZ="$BUILD/fuzz"
if [ ! -f "$FUZZ/build.ninja" ]; then
    step "fuzz configure" cmake -S "$ROOT/tests/native" -B "$FUZZ" -G Ninja \
        -DCMAKE_CXX_COMPILER=clang++ -DORVANTA_FUZZ=ON >/dev/null
fi
step "fuzz build" cmake --build "$FUZZ" -j "$JOBS"
if [ $# = 0 ]; then
    say "fuzz targets:"
    (cd "$FUZZ" && ls fuzz_* | sed 's/^fuzz_/  /')
    exit 0
fi
target="$1"
seconds="${2:-60}"
shift $(( $# >= 2 ? 2 : 1 ))
corpus="$FUZZ/corpus/$target"
mkdir -p "$corpus"
if [ -f "$ROOT/tests/fuzz/$target.utf16.seeds" ]; then
    python3 - "$ROOT/tests/fuzz/$target.utf16.seeds" "$corpus" <<'PY'
import sys, pathlib
for n, line in enumerate(pathlib.Path(sys.argv[1]).read_text(encoding="utf-8").splitlines()):
    pathlib.Path(sys.argv[2], f"seed{n}").write_bytes(line.encode("utf-16-le"))
PY
elif [ -f "$ROOT/tests/fuzz/$target.seeds" ]; then
    n=0
    while IFS= read -r line; do printf '%s' "$line" >"$corpus/seed$n"; n=$((n + 1)); done <"$ROOT/tests/fuzz/$target.seeds"
fi
say "fuzzing $target for $seconds s"
cd "$FUZZ"
"./fuzz_$target" "$corpus" -max_total_time="$seconds" -print_final_stats=1 -artifact_prefix="$FUZZ/" "$@"
