#!/bin/bash
# Runs every libFuzzer target of the native build for a while each (not
# part of the suite): scripts/fuzz.sh [seconds per target, default 60] [name regex]
# e.g. scripts/fuzz.sh 600 markup_parser. A target's dictionary
# (tests/native/fuzz/fuzz_<name>.dict) is used when there is one. Crashes
# and their inputs land in build/native/fuzz-<target>/.
set -euo pipefail
source "$(dirname "$0")/common.sh"

seconds="${1:-60}"
filter="${2:-.}"
command -v clang++ >/dev/null || fail "the fuzz targets need clang (scripts/setup-packages.sh installs it)"
bash "$ROOT/scripts/native.sh" build
NATIVE="$BUILD/native"
status=0
for exe in "$NATIVE"/fuzz_*; do
    [ -x "$exe" ] || continue
    name="$(basename "$exe")"
    [[ "$name" =~ $filter ]] || continue
    work="$NATIVE/${name/fuzz_/fuzz-}"
    mkdir -p "$work/corpus"
    options=()
    dict="$ROOT/tests/native/fuzz/$name.dict"
    [ -f "$dict" ] && options+=(-dict="$dict")
    say "$name for $seconds s"
    if ! (cd "$work" && "$exe" -max_total_time="$seconds" -print_final_stats=1 "${options[@]}" corpus >"$work/log.txt" 2>&1); then
        status=1
        say "$name FOUND A FAULT: see $work/log.txt"
    fi
    grep -E "^stat::number_of_executed_units|^Done" "$work/log.txt" | tail -2 >&2 || true
done
exit $status
