#!/bin/bash
# Set-up and build: packages, dependencies, Wine prefix, then CMake + Ninja.
# Both ./run and ./test start here.
set -euo pipefail
source "$(dirname "$0")/common.sh"

start=$SECONDS
if [ "$(id -u)" = 0 ]; then
    bash "$ROOT/scripts/setup-packages.sh"
else
    say "not root: skipping package installation"
fi
bash "$ROOT/scripts/deps.sh"
bash "$ROOT/scripts/wine-prefix.sh"
say "set-up took $((SECONDS - start)) s"

start=$SECONDS
if [ ! -f "$BUILD/build.ninja" ]; then
    say "configuring $BUILD"
    step "cmake configure" cmake -S "$ROOT" -B "$BUILD" -G Ninja \
        -DCMAKE_TOOLCHAIN_FILE="$ROOT/cmake/mingw-w64-x86_64.cmake" >/dev/null
fi
say "building"
# The build runs each window-test program under Wine to list its cases: one
# wineserver serves the whole build (on demand, a two-core build's listings
# came seconds apart, and one met a server that was ending).
start_wineserver
trap '[ "$WINESERVER_OURS" = 1 ] && wineserver -k 2>/dev/null || true' EXIT
step "build" cmake --build "$BUILD" -j "$JOBS"
say "build took $((SECONDS - start)) s"
