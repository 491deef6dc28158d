#!/bin/bash
# Creates the project's own Wine prefix (inside the cache, never ~/.wine) once:
# simplified-Chinese fonts reachable under the face names the program uses,
# no crash dialog. Each build folder gets a copy of it (build/wineprefix).
# The ANSI code page 936 comes from the locale that scripts/wine-run sets.
set -euo pipefail
source "$(dirname "$0")/common.sh"

mkdir -p "$CACHE"
exec 9>"$CACHE/.wineprefix.lock"
flock 9
recipe="orvanta-$(sha1sum "$0" | cut -c1-10)"
copy_to_build() {
    if [ ! -f "$WINEPREFIX/.$recipe" ]; then
        say "wine: copying the prefix to $WINEPREFIX"
        wineserver -k 2>/dev/null || true
        rm -rf "$WINEPREFIX"
        step "copy wine prefix" cp -a "$WINE_TEMPLATE" "$WINEPREFIX"
    fi
    say "wine: prefix ready ($WINEPREFIX)"
}
if [ -f "$WINE_TEMPLATE/.$recipe" ]; then
    copy_to_build
    exit 0
fi
build_prefix="$WINEPREFIX"
export WINEPREFIX="$WINE_TEMPLATE"

# Wine's own fonts (Debian fonts-wine): Marlett draws the caption buttons
# and scroll-bar arrows, Tahoma the dialogs. Without them those glyphs come
# out as the letters "0", "1", "r".
WINE_FONTS=/usr/share/wine/fonts
for font in marlett.ttf tahoma.ttf; do
    [ -e "$WINE_FONTS/$font" ] ||
        fail "Wine's fonts are missing ($WINE_FONTS/$font): install Debian's fonts-wine (scripts/setup-packages.sh)"
done

say "wine: creating prefix $WINEPREFIX"
rm -rf "$WINEPREFIX"
mkdir -p "$WINEPREFIX"
# No Mono or Gecko: nothing here uses .NET or HTML, and they would be downloaded.
export WINEDLLOVERRIDES="mscoree,mshtml="
step "wineboot" env LC_ALL=zh_CN.UTF-8 wineboot -i >/dev/null 2>&1
# This Wine does not load the fonts of its data folder on its own: they go
# into the prefix's Fonts folder, where every Wine process finds them.
step "copy Wine's fonts" cp "$WINE_FONTS"/*.ttf "$WINEPREFIX/drive_c/windows/Fonts/"

reg() { env LC_ALL=zh_CN.UTF-8 wine reg add "$@" /f >/dev/null 2>&1 || fail "wine reg add $*"; }
CJK="WenQuanYi Micro Hei"
# Faces the program names, drawn with an installed CJK font.
for face in "宋体" "SimSun" "新宋体" "NSimSun" "黑体" "SimHei" "Microsoft YaHei" "微软雅黑" "Microsoft YaHei UI"; do
    reg 'HKCU\Software\Wine\Fonts\Replacements' /v "$face" /t REG_SZ /d "$CJK"
done
# Latin faces keep their glyphs and fall back to the CJK font for Chinese.
for face in "Arial" "Tahoma" "Segoe UI" "Microsoft Sans Serif" "MS Shell Dlg" "MS Shell Dlg 2" "Courier New" "Times New Roman"; do
    reg 'HKLM\Software\Microsoft\Windows NT\CurrentVersion\FontLink\SystemLink' /v "$face" /t REG_MULTI_SZ /d "wqy-microhei.ttc,$CJK"
done
# Windows not handed to an X window manager: Wine draws their frames itself,
# and destroying a captioned window no longer waits 2 s for a manager that
# is not there (there is none on the virtual display).
reg 'HKCU\Software\Wine\X11 Driver' /v Managed /t REG_SZ /d N
# A crashing test must end, not wait for someone to close Wine's crash dialog.
reg 'HKCU\Software\Wine\WineDbg' /v ShowCrashDialog /t REG_DWORD /d 0
# A crash before a program's own last exception filter exists (in a static's
# constructor) is Wine's to handle: with no debugger named it ends the
# process with the exception code every time, where winedbg's end left exit
# status 0 about one time in three, and CTest counted the crash as passed.
reg 'HKLM\Software\Microsoft\Windows NT\CurrentVersion\AeDebug' /v Debugger /t REG_SZ /d ""
step "wineserver -w" wineserver -w
touch "$WINEPREFIX/.$recipe"
export WINEPREFIX="$build_prefix"
copy_to_build
