#!/bin/bash
# Set-up and build: packages, dependencies, Wine prefix, then CMake + Ninja.
# Both ./run and ./test start here.
set -euo pipefail
source "$(dirname "$0")/common.sh"
source "$ROOT/scripts/display.sh"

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
# So does Wine's desktop process: a listing that started it handed it the
# listing's output, and CMake waited for that pipe until the desktop ended,
# a second after the program (1.2-1.5 s a listing against 0.25 s, two
# hundred listings). The desktop's keeper, built first, holds it for the
# whole build, with no pipes of ours.
step "build the desktop's keeper" cmake --build "$BUILD" --target session_desktop
start_desktop_keeper "$BUILD/build-desktop.ready"
trap '[ -n "$STARTED_KEEPER_PID" ] && kill "$STARTED_KEEPER_PID" 2>/dev/null; [ "$WINESERVER_OURS" = 1 ] && wineserver -k 2>/dev/null || true' EXIT
step "build" cmake --build "$BUILD" -j "$JOBS"
say "build took $((SECONDS - start)) s"
