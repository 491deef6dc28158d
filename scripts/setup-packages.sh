#!/bin/bash
# Installs the Debian packages the build and the tests need, and makes sure
# apt has a deb-src entry so the dependency sources can be fetched.
set -euo pipefail
source "$(dirname "$0")/common.sh"

# wine64-preloader: without it Wine cannot reserve its fixed address ranges
# before anything else is mapped. The kernel puts wine64's heap anywhere in
# the 1 GB after the program (wine64 is not position-independent, at
# 0x7d000000); about one start in ten thousand the heap's first block covers
# the page Wine's shared data must have at 0x7ffe0000, and the process exits
# with status 1 before reaching the program, silently under WINEDEBUG=-all
# ("failed to map the shared user data" on Wine's error channel). The
# preloader reserves that page, and Wine's other ranges, first.
PACKAGES=(
    g++-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64 libz-mingw-w64-dev
    cmake ninja-build nasm ccache pkg-config make dpkg-dev lld-16
    wine wine64 wine64-preloader xvfb xauth x11-utils imagemagick xcompmgr xdotool
    fonts-wqy-microhei fonts-wine
    socat python3 curl opencc locales iproute2 util-linux
    gsoap
    clang libclang-rt-14-dev libgtest-dev libboost-serialization1.74-dev
    python3-gi gir1.2-gst-rtsp-server-1.0 gstreamer1.0-plugins-base gstreamer1.0-plugins-good
    gstreamer1.0-plugins-bad gstreamer1.0-plugins-ugly gstreamer1.0-libav ffmpeg
)

missing=()
for p in "${PACKAGES[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "ok installed" || missing+=("$p")
done

SRC_LIST=/etc/apt/sources.list.d/orvanta-deb-src.sources
need_update=0
if ! grep -rqs '^Types:.*deb-src\|^deb-src' /etc/apt/sources.list /etc/apt/sources.list.d/; then
    say "adding deb-src entries for the configured Debian mirrors ($SRC_LIST)"
    # Same mirrors and suites as the binary entries, source type only.
    for f in /etc/apt/sources.list.d/*.sources; do
        [ "$f" = "$SRC_LIST" ] && continue
        awk 'BEGIN{RS="";ORS="\n\n"} /Types:[^\n]*deb/ && /debian/ {sub(/Types:[^\n]*/,"Types: deb-src"); print}' "$f"
    done > "$SRC_LIST.tmp"
    if [ -f /etc/apt/sources.list ]; then
        sed -n 's/^deb \(.*debian.*\)$/deb-src \1/p' /etc/apt/sources.list > /etc/apt/sources.list.d/orvanta-deb-src.list
    fi
    step "write $SRC_LIST" mv "$SRC_LIST.tmp" "$SRC_LIST"
    need_update=1
fi

if [ ${#missing[@]} -gt 0 ] || [ $need_update = 1 ]; then
    say "apt-get update"
    step "apt-get update" apt-get update -q
fi
if [ ${#missing[@]} -gt 0 ]; then
    say "installing: ${missing[*]}"
    step "apt-get install" env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends "${missing[@]}"
else
    say "packages: all present"
fi

# Wine runs with LC_ALL=zh_CN.UTF-8 (code page 936). Without the glibc locale
# generated, Wine cannot map non-ASCII file names to the Unix side.
if ! locale -a 2>/dev/null | grep -qi '^zh_CN\.utf-\?8$'; then
    say "generating the zh_CN.UTF-8 locale"
    step "localedef zh_CN.UTF-8" localedef -i zh_CN -f UTF-8 zh_CN.UTF-8
fi
