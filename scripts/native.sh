#!/bin/bash
# Builds the Windows-header-free code natively (host clang, else g++) under
# AddressSanitizer and UndefinedBehaviorSanitizer, and runs its table tests:
# scripts/native.sh [build]   ("build" only builds, fuzzers included)
set -euo pipefail
source "$(dirname "$0")/common.sh"

NATIVE="$BUILD/native"
compiler=clang++
command -v clang++ >/dev/null || compiler=g++
launcher=()
command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
if [ ! -f "$NATIVE/build.ninja" ]; then
    step "configure the native build" cmake -S "$ROOT/tests/native" -B "$NATIVE" -G Ninja \
        -DCMAKE_CXX_COMPILER="$compiler" "${launcher[@]}" >/dev/null
fi
step "build the native code" cmake --build "$NATIVE" -j "$JOBS" >/dev/null
[ "${1:-}" = build ] && exit 0
# A sanitizer report ends the run with a failure.
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=0}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"
exec "$NATIVE/native_tests" --gtest_brief=1
