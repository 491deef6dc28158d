#!/bin/bash
# Runs the libFuzzer targets of the native build (tests/native/fuzz/):
#   scripts/fuzz.sh [seconds per target, default 60] [name regex]
#     every target for a while, e.g. scripts/fuzz.sh 600 markup_parser;
#   scripts/fuzz.sh --check NAME
#     one target briefly (ORVANTA_FUZZ_SECONDS, default 15), as the suite
#     runs each, so a fault the stored corpus leads to fails the build; exit
#     77 (skipped) when there is no clang to build the targets with.
# A run starts from the target's stored corpus (tests/native/fuzz/corpus/
# <name>/, only read) and its working corpus in build/native/fuzz-<name>/;
# new inputs, crashes and their inputs and the log land in the working
# folder. A target's dictionary (tests/native/fuzz/fuzz_<name>.dict) is used
# when there is one.
set -euo pipefail
source "$(dirname "$0")/common.sh"

NATIVE="$BUILD/native"
FUZZ_SOURCES="$ROOT/tests/native/fuzz"
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"

# run_target NAME SECONDS: the target's run; its status is the fuzzer's.
run_target() {
    local name="$1" seconds="$2"
    local work="$NATIVE/fuzz-$name"
    local stored="$FUZZ_SOURCES/corpus/$name"
    mkdir -p "$work/corpus"
    local options=(-max_total_time="$seconds" -print_final_stats=1 -rss_limit_mb=1024
                   -artifact_prefix="$work/")
    [ -f "$FUZZ_SOURCES/fuzz_$name.dict" ] && options+=(-dict="$FUZZ_SOURCES/fuzz_$name.dict")
    local corpora=("$work/corpus")
    [ -d "$stored" ] && corpora+=("$stored")
    "$NATIVE/fuzz_$name" "${options[@]}" "${corpora[@]}" >"$work/log.txt" 2>&1
}

# The executed runs of a finished target, from its log.
runs_of() {
    grep -E "^stat::number_of_executed_units" "$NATIVE/fuzz-$1/log.txt" | awk '{print $2}' || true
}

if [ "${1:-}" = --check ]; then
    name="${2:?the target name}"
    # The suite's targets run side by side: they do not build (./test has).
    if [ ! -x "$NATIVE/fuzz_$name" ]; then
        command -v clang++ >/dev/null || { say "fuzz_$name skipped: no clang"; exit 77; }
        fail "no $NATIVE/fuzz_$name: build the native code first (scripts/native.sh build)"
    fi
    seconds="${ORVANTA_FUZZ_SECONDS:-15}"
    if ! run_target "$name" "$seconds"; then
        # The fault, its stack and the input that made it.
        grep -E -A40 "ERROR: |runtime error|deadly signal|Test unit written" "$NATIVE/fuzz-$name/log.txt" | head -80 >&2
        fail "fuzz_$name found a fault in $seconds s: see $NATIVE/fuzz-$name/log.txt"
    fi
    say "fuzz_$name: $(runs_of "$name") runs in $seconds s, no fault"
    exit 0
fi

seconds="${1:-60}"
filter="${2:-.}"
command -v clang++ >/dev/null || fail "the fuzz targets need clang (scripts/setup-packages.sh installs it)"
bash "$ROOT/scripts/native.sh" build
status=0
for exe in "$NATIVE"/fuzz_*; do
    [ -x "$exe" ] || continue
    name="$(basename "$exe")"
    name="${name#fuzz_}"
    [[ "$name" =~ $filter ]] || continue
    say "fuzz_$name for $seconds s"
    if ! run_target "$name" "$seconds"; then
        status=1
        say "fuzz_$name FOUND A FAULT: see $NATIVE/fuzz-$name/log.txt"
    fi
    say "fuzz_$name: $(runs_of "$name") runs"
done
exit $status
