#!/bin/bash
# The preview soak test: 200 cycles of preview, pane, echo and echo settings
# against the GStreamer test server (a few minutes; not part of ./test).
#   scripts/soak.sh
set -euo pipefail
source "$(dirname "$0")/common.sh"
source "$ROOT/scripts/display.sh"
bash "$ROOT/scripts/build.sh"
trap stop_session EXIT
start_display_and_wineserver
mkdir -p "$BUILD/testtmp"
cd "$BUILD"
ORVANTA_TEST_TMP="Z:$BUILD/testtmp" ORVANTA_SCREENSHOTS="Z:$BUILD/screenshots" \
    "$BUILD/wine-run" "$BUILD/tests/preview/preview_soak_test.exe" \
    --gtest_also_run_disabled_tests --gtest_filter='PreviewSoak.*'
