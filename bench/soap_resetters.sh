#!/bin/bash
# Repeats the web service's "clients beside resetters" figure: 20 kept-alive
# SOAP clients for 3 s alone and beside RESETTERS (default 5) processes that
# keep resetting connections, three turns of each in alternation, medians
# (BM_SoapClientsBesideResetters in bench/soap_bench.cpp). The machine's load
# is printed before and after: the figure means little on a busy machine.
# Needs a build (scripts/build.sh). bench/soap_resetters.sh [RESETTERS]
set -euo pipefail
source "$(dirname "$0")/../scripts/common.sh"
source "$ROOT/scripts/display.sh"
[ -x "$BUILD/bench/soap_bench.exe" ] || fail "no $BUILD/bench/soap_bench.exe: build first"
trap stop_session EXIT
start_display_and_wineserver
say "load before: $(cut -d' ' -f1-3 /proc/loadavg)"
"$BUILD/wine-run" "$BUILD/bench/soap_bench.exe" \
    --benchmark_filter="BM_SoapClientsBesideResetters/${1:-5}/"
say "load after: $(cut -d' ' -f1-3 /proc/loadavg)"
