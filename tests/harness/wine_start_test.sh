#!/bin/bash
# A Wine process must start even when its heap lies over the page of Wine's
# shared data (0x7ffe0000). The kernel places wine64's heap at random in the
# 1 GB after the program, so about one start in ten thousand meets that page
# by chance; here a preloaded library (heap_over_shared_page.c) grows the
# heap over it under a fixed layout (setarch -R), every time. Without Wine's
# preloader, which reserves the page first, the process exits with status 1
# before the program runs, without a word.
# Usage: wine_start_test.sh PROGRAM.exe   (exit 77: no host C compiler or setarch)
set -uo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
source "$here/../../scripts/common.sh"
cc="$(command -v cc || command -v gcc || command -v clang)" || exit 77
command -v setarch >/dev/null || exit 77
dir="$BUILD/testtmp/WineStart"
mkdir -p "$dir"
"$cc" -shared -fPIC -O2 -o "$dir/heap_over_shared_page.so" "$here/heap_over_shared_page.c" || exit 77
out="$(LD_PRELOAD="$dir/heap_over_shared_page.so" setarch -R "$BUILD/wine-run" "$1" --gtest_list_tests 2>&1)"
rc=$?
printf '%s\n' "$out"
# The probe must have met a process placed like wine64, or this test shows nothing.
grep -q '^heap-probe: ' <<<"$out" || { echo "FAILED: the heap probe met no process below the shared-data page"; exit 1; }
if [ $rc != 0 ] || ! grep -Eq '^[A-Za-z_][A-Za-z0-9_]*\.' <<<"$out"; then
    echo "FAILED: the Wine process with its heap over the shared-data page ended with status $rc before listing its tests"
    exit 1
fi
echo "passed: the program started with the shared-data page reserved before its heap"
