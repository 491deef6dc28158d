#!/bin/bash
# Runs every libFuzzer target of the native codecs for a while each (not
# part of the suite): scripts/fuzz.sh [seconds per target, default 60] [name regex]
# Crashes and their inputs land in build/native/fuzz-<target>/.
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
    say "$name for $seconds s"
    if ! (cd "$work" && "$exe" -max_total_time="$seconds" -print_final_stats=1 corpus >"$work/log.txt" 2>&1); then
        status=1
        say "$name FOUND A FAULT: see $work/log.txt"
    fi
    grep -E "^stat::number_of_executed_units|^Done" "$work/log.txt" | tail -2 >&2 || true
done
exit $status
