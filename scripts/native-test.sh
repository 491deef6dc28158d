#!/bin/bash
# Builds the pure-logic code and its tests natively (no Wine) and runs them:
# scripts/native-test.sh [ctest arguments]
set -euo pipefail
source "$(dirname "$0")/common.sh"
NATIVE="$BUILD/native"
if [ ! -f "$NATIVE/build.ninja" ]; then
    step "native configure" cmake -S "$ROOT/tests/native" -B "$NATIVE" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
fi
step "native build" cmake --build "$NATIVE" -j "$JOBS"
ctest --test-dir "$NATIVE" -j "$JOBS" --output-on-failure "$@"
