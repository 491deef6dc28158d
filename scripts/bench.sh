#!/bin/bash
# Builds and runs every benchmark under Wine: scripts/bench.sh [filter regex]
set -euo pipefail
source "$(dirname "$0")/common.sh"
source "$ROOT/scripts/display.sh"
bash "$ROOT/scripts/build.sh"
trap stop_session EXIT
start_display_and_wineserver
for exe in "$BUILD"/bench/*_bench.exe; do
    [ -e "$exe" ] || continue
    say "benchmark $(basename "$exe")"
    "$BUILD/wine-run" "$exe" --benchmark_filter="${1:-.}"
done
