#!/bin/bash
# Measures what precompiled headers do to build time: for each setting, a
# cold build and then a second fresh clone from the warm cache (as CI builds),
# both from the committed tree, with a private ccache that is removed after.
#   scripts/pch-measure.sh [MODES] [TARGET...]     MODES: "OFF ON" (default)
# Prints seconds, the load, ccache's hit counts and the precompiled headers'
# hashes (the same in both clones when the warm clone's come from the cache).
set -euo pipefail
SRC="$(cd "$(dirname "$0")/.." && pwd)"
WORK="${PCH_MEASURE_DIR:-/tmp/pch-measure-$$}"
MEASURE_JOBS="${PCH_MEASURE_JOBS:-4}"
read -r -a modes <<<"${1:-OFF ON}"
shift || true
targets=("$@")
[ ${#targets[@]} -gt 0 ] || targets=(orvanta_toolkit toolkit_commandbars_command_bar_test
    toolkit_controls_list_test toolkit_controls_edit_test)
mkdir -p "$WORK"
trap 'rm -rf "$WORK"' EXIT

build_once() { # build_once MODE NAME: clone, configure, build, report
    local mode="$1" name="$2" clone="$WORK/$2"
    git clone -q "$SRC" "$clone"
    (
        export CCACHE_DIR="$WORK/ccache-$mode" ORVANTA_BUILD="$clone/build"
        source "$clone/scripts/common.sh"
        mkdir -p "$BUILD"
        bash "$clone/scripts/deps.sh" >/dev/null 2>&1
        cmake -S "$clone" -B "$BUILD" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$clone/cmake/mingw-w64-x86_64.cmake" \
            -DORVANTA_PRECOMPILED_HEADERS="$mode" >/dev/null
        ccache -z >/dev/null
        local load times
        load="$(cut -d' ' -f1-3 /proc/loadavg)"
        # Wall time and the processor time of every compiler the build ran:
        # on a shared machine the second says more than the first.
        times="$( { TIMEFORMAT='%R %U %S'; time nice -n 10 cmake --build "$BUILD" -j "$MEASURE_JOBS" \
            --target "${targets[@]}" >"$WORK/$name.log" 2>&1; } 2>&1)" || { tail -40 "$WORK/$name.log"; exit 1; }
        read -r real user sys <<<"$times"
        printf '%s: %.0f s, processor %.0f s (%s objects; load before %s, after %s)\n' "$name" "$real" \
            "$(echo "$user + $sys" | bc)" "$(grep -c 'Building CXX' "$WORK/$name.log" || true)" "$load" \
            "$(cut -d' ' -f1-3 /proc/loadavg)"
        ccache -s -v | grep -E '^ *(Direct|Preprocessed|Misses|Hits|Uncacheable|Errors|Could not|Preprocessing failed|Unsupported)' |
            sed 's/^/    /'
        find "$BUILD" -name '*.gch' -exec sha256sum {} + | sed "s|$BUILD/||; s/^\(.\{16\}\)[^ ]*/    \1/"
    )
}

for mode in "${modes[@]}"; do
    build_once "$mode" "cold-$mode"
    build_once "$mode" "warm-$mode"
    rm -rf "$WORK/cold-$mode" "$WORK/warm-$mode" "$WORK/ccache-$mode"
done
