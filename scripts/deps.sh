#!/bin/bash
# Builds the third-party libraries from Debian's source packages for the
# MinGW-w64 target, into a cache outside the checkout:
#   $CACHE/src/                      downloaded source packages
#   $CACHE/<name>-<version>-<recipe>/ one install prefix per library
# A prefix is keyed by the package version and a hash of its recipe, so a
# second run only checks stamps, and a changed recipe rebuilds just that one.
# Writes $BUILD/deps.cmake, which the project's CMakeLists includes.
#
# To add a library: write a build_<name> function (it gets the work folder,
# the install prefix, the version and the unpacked source folder) and add "<name> <debian-source>" to
# the DEPS list.
set -euo pipefail
source "$(dirname "$0")/common.sh"

DEPS=(
    "googletest googletest"
    "benchmark  benchmark"
    "tinyxml    tinyxml"
    "libpng     libpng1.6"
    "gsoap      gsoap"
    "boost      boost1.74"
    "ffmpeg     ffmpeg"
)

TOOLCHAIN="$ROOT/cmake/mingw-w64-x86_64.cmake"
CC_VERSION="$(x86_64-w64-mingw32-g++-posix -dumpfullversion 2>/dev/null || echo none)"
MINGW_AR=x86_64-w64-mingw32-ar

cmake_build() { # cmake_build SRC PREFIX [cmake options...]
    local src="$1" prefix="$2"; shift 2
    cmake -S "$src" -B "$src/_build" -G Ninja -Wno-dev \
        -DCMAKE_TOOLCHAIN_FILE="$TOOLCHAIN" -DCMAKE_BUILD_TYPE=Release \
        -DCMAKE_INSTALL_PREFIX="$prefix" -DBUILD_SHARED_LIBS=OFF "$@" >"$src/_build.log" 2>&1 &&
    cmake --build "$src/_build" -j "$JOBS" >>"$src/_build.log" 2>&1 &&
    cmake --install "$src/_build" >>"$src/_build.log" 2>&1 ||
    { tail -30 "$src/_build.log" >&2; return 1; }
}

build_googletest() {
    cmake_build "$1" "$2" -DBUILD_GMOCK=ON -DINSTALL_GTEST=ON
}

build_benchmark() {
    cmake_build "$1" "$2" -DBENCHMARK_ENABLE_TESTING=OFF -DBENCHMARK_ENABLE_GTEST_TESTS=OFF \
        -DBENCHMARK_ENABLE_WERROR=OFF -DBENCHMARK_ENABLE_INSTALL=ON -DBENCHMARK_INSTALL_DOCS=OFF \
        -DGIT_VERSION=0.0.0  # Debian disabled the git probe; take the project version
}

build_libpng() {
    cmake_build "$1" "$2" -DPNG_SHARED=OFF -DPNG_STATIC=ON -DPNG_TESTS=OFF -DPNG_EXECUTABLES=OFF \
        -DZLIB_LIBRARY=/usr/x86_64-w64-mingw32/lib/libz.a -DZLIB_INCLUDE_DIR=/usr/x86_64-w64-mingw32/include
}

# Plain C++ sources with no build system of their own worth the trouble.
compile_into() { # compile_into LIBRARY OBJDIR FLAGS -- SOURCES...
    local lib="$1" obj="$2" flags=(); shift 2
    while [ "$1" != "--" ]; do flags+=("$1"); shift; done; shift
    mkdir -p "$obj"
    local objs=() s o
    for s in "$@"; do
        o="$obj/$(basename "${s%.*}").o"
        ccache x86_64-w64-mingw32-g++-posix -std=c++20 -O2 -w "${flags[@]}" -c "$s" -o "$o" || return 1
        objs+=("$o")
    done
    rm -f "$lib" && $MINGW_AR rcs "$lib" "${objs[@]}"
}

build_tinyxml() {
    local s="$1" p="$2"
    mkdir -p "$p/include" "$p/lib"
    # Debian's tinyxml is built with the STL interface; so are we.
    compile_into "$p/lib/libtinyxml.a" "$s/_obj" -DTIXML_USE_STL -- \
        "$s"/tinyxml.cpp "$s"/tinystr.cpp "$s"/tinyxmlerror.cpp "$s"/tinyxmlparser.cpp &&
    cp "$s"/tinyxml.h "$s"/tinystr.h "$p/include/"
}

build_gsoap() {
    local s="$1" p="$2"
    mkdir -p "$p/include" "$p/lib"
    # Only the runtime is cross-compiled; the code generator soapcpp2 is
    # Debian's binary of the very same version, run natively at build time.
    local native; native="$(dpkg-query -W -f='${Version}' gsoap 2>/dev/null || true)"
    [ "${native%%-*}" = "${3%%-*}" ] || { echo "gsoap binary package $native does not match source $3" >&2; return 1; }
    compile_into "$p/lib/libgsoap++.a" "$s/_obj" -- "$s"/gsoap/stdsoap2.cpp &&
    cp "$s"/gsoap/stdsoap2.h "$p/include/" &&
    cp -r "$s"/gsoap/import "$p/import"
}

build_boost() {
    local work="$1" p="$2" s="$4"
    mkdir -p "$p/include"
    # Debian's source keeps each library's headers in libs/<lib>/include;
    # merge them into one tree as "b2 headers" would.
    for d in "$s"/libs/*/include "$s"/libs/numeric/*/include; do
        [ -d "$d/boost" ] && cp -a "$d/boost" "$p/include/"
    done
    cmake_build "$work" "$p" -DBOOST_SOURCE="$s" -DBOOST_HEADERS="$p/include"
}
# Boost's own top-level CMakeLists is not ours: build from a copy of our recipe.
prepare_boost() { cp "$ROOT/scripts/deps/boost-CMakeLists.txt" "$1/_ours/CMakeLists.txt"; }

build_ffmpeg() {
    local s="$1" p="$2"
    # A minimal static build: RTSP/RTP in, H.264/H.265/MJPEG decoded, swscale.
    (cd "$s" && mkdir -p _build && cd _build &&
     ../configure --prefix="$p" --enable-cross-compile --target-os=mingw32 --arch=x86_64 \
        --cross-prefix=x86_64-w64-mingw32- --cc=x86_64-w64-mingw32-gcc-posix \
        --cxx=x86_64-w64-mingw32-g++-posix --pkg-config=false \
        --enable-static --disable-shared --disable-programs --disable-doc --disable-debug \
        --disable-autodetect --enable-w32threads --disable-network --enable-network \
        --disable-everything \
        --enable-demuxer=rtsp,rtp,sdp,h264,hevc,mjpeg \
        --enable-protocol=tcp,udp,rtp,file \
        --enable-decoder=h264,hevc,mjpeg --enable-parser=h264,hevc,mjpeg \
        --enable-swscale --disable-avdevice --disable-avfilter --disable-swresample \
        --disable-postproc >../_configure.log 2>&1 &&
     make -j"$JOBS" >../_make.log 2>&1 && make install >>../_make.log 2>&1) ||
    { tail -30 "$s/_configure.log" "$s/_make.log" 2>/dev/null >&2; return 1; }
}

# FFmpeg is built from a copy of Debian's source with our patches applied
# (scripts/deps/ffmpeg-*.patch, each says why), so the unpacked source stays
# Debian's own.
ffmpeg_patches() { ls "$ROOT"/scripts/deps/ffmpeg-*.patch 2>/dev/null | sort; }
prepare_ffmpeg() {
    local s="$1" patch
    rm -rf "$s/_ours" && mkdir "$s/_ours" &&
    find "$s" -mindepth 1 -maxdepth 1 ! -name '_*' ! -name '.unpacked' -exec cp -a {} "$s/_ours/" \; || return 1
    for patch in $(ffmpeg_patches); do
        patch -d "$s/_ours" -p1 --quiet <"$patch" || { echo "deps: $patch does not apply" >&2; return 1; }
    done
}

# The versions apt knows for a source package, newest first.
versions_of() {
    apt-cache showsrc "$1" 2>/dev/null | awk '/^Version:/{print $2}' | sort -u |
        sort -r -t: -k1,1 -V | while read -r v; do echo "$v"; done
}

# fetch PKG VERSION: downloads and unpacks one version; fails when the mirror lacks it.
fetch() {
    local pkg="$1" ver="$2" dir="$CACHE/src/$1-${2//[:~]/_}"
    [ -f "$dir/.unpacked" ] && return 0
    local upstream="${ver#*:}"
    local dsc="$CACHE/src/${pkg}_${upstream}.dsc"
    if [ ! -f "$dsc" ]; then
        (cd "$CACHE/src" && apt-get source --download-only -q -o APT::Sandbox::User=root "$pkg=$ver" >"$CACHE/src/$pkg.fetch.log" 2>&1) || {
            rm -f "$dsc"; return 1; }
    fi
    rm -rf "$dir"
    dpkg-source -x "$dsc" "$dir" >"$CACHE/src/$pkg.unpack.log" 2>&1 || return 1
    touch "$dir/.unpacked"
}

recipe_hash() {
    { declare -f "build_$1"; declare -f "prepare_$1" 2>/dev/null || true
      declare -f cmake_build compile_into; echo "$CC_VERSION"
      [ "$1" = boost ] && cat "$ROOT/scripts/deps/boost-CMakeLists.txt"
      [ "$1" = ffmpeg ] && cat $(ffmpeg_patches)
      cat "$TOOLCHAIN"; } | sha1sum | cut -c1-10
}

# ensure NAME PKG: prints the install prefix of a built NAME.
ensure() {
    local name="$1" pkg="$2" hash ver prefix
    hash="$(recipe_hash "$name")"
    local candidates; candidates="$(versions_of "$pkg")"
    [ -n "$candidates" ] || fail "deps: apt knows no source package '$pkg' (is there a deb-src entry? run scripts/setup-packages.sh)"
    # A version already built with this recipe needs no network at all.
    for ver in $candidates; do
        prefix="$CACHE/$name-${ver//[:~]/_}-$hash"
        if [ -f "$prefix/.built" ]; then
            say "deps: $name $ver cached ($prefix)"
            echo "$prefix"; return 0
        fi
    done
    # Otherwise the newest version the mirror really has (a security update
    # can be listed before its files reach the mirror).
    for ver in $candidates; do
        say "deps: fetching $pkg $ver"
        fetch "$pkg" "$ver" || { say "deps: $pkg $ver not available, trying an older one"; continue; }
        prefix="$CACHE/$name-${ver//[:~]/_}-$hash"
        local src="$CACHE/src/$pkg-${ver//[:~]/_}"
        local work="$src"
        if declare -f "prepare_$name" >/dev/null; then
            mkdir -p "$src/_ours"; "prepare_$name" "$src" || fail "deps: preparing $name"; work="$src/_ours"
        fi
        rm -rf "$prefix" "$work/_build" "$work/_obj"
        say "deps: building $name $ver (log in $work)"
        local start=$SECONDS
        "build_$name" "$work" "$prefix" "$ver" "$src" || fail "deps: building $name $ver"
        touch "$prefix/.built"
        say "deps: $name built in $((SECONDS - start)) s"
        echo "$prefix"; return 0
    done
    fail "deps: no version of $pkg could be fetched"
}

mkdir -p "$CACHE/src" "$BUILD"
# Several builds (clones, parallel sessions) may share the cache.
exec 9>"$CACHE/.deps.lock"
flock 9
say "deps: cache $CACHE"
# The libraries are built side by side: much of each one's build runs on a
# single processor (fetching, unpacking, its configure script or CMake's
# checks, the install), and one after another they left a two-processor
# machine half idle (all seven on two processors, nothing cached: 373 s
# side by side; one after another, beside a build on the other
# processors, 682 s). Each writes its install prefix to a file of its own.
lanes="$BUILD/deps.lanes"
rm -rf "$lanes" && mkdir -p "$lanes"
pids=()
for entry in "${DEPS[@]}"; do
    read -r name pkg <<<"$entry"
    ( ensure "$name" "$pkg" >"$lanes/$name" ) &
    pids+=($!)
done
failed=0
for pid in "${pids[@]}"; do
    wait "$pid" || failed=1
done
if [ $failed != 0 ]; then
    rm -rf "$lanes"
    fail "deps: a library did not build (its error is above)"
fi
out="$BUILD/deps.cmake.tmp"
echo "# Written by scripts/deps.sh: install prefixes of the third-party libraries." >"$out"
for entry in "${DEPS[@]}"; do
    read -r name pkg <<<"$entry"
    prefix="$(cat "$lanes/$name")"
    echo "set(ORVANTA_DEP_${name^^} \"$prefix\")" >>"$out"
    echo "list(APPEND CMAKE_PREFIX_PATH \"$prefix\")" >>"$out"
done
# Only touch the file when it changed, so CMake does not reconfigure for nothing.
if cmp -s "$out" "$BUILD/deps.cmake"; then rm "$out"; else mv "$out" "$BUILD/deps.cmake"; fi
rm -rf "$lanes"
say "deps: ready"
