#!/bin/sh
# Draws the source tree's role badges (24 x 24, 24 bits per pixel, white
# text on a blue square): 主 (main) and 次1 to 次3 (secondary 1 to 3).
# Run by hand after a change; the BMP files are kept in the tree.
set -e
cd "$(dirname "$0")"
font=/usr/share/fonts/truetype/wqy/wqy-microhei.ttc
draw() {
    convert -size 24x24 xc:'#1E5AC8' -font "$font" -fill white -pointsize "$2" -gravity center \
        -annotate +0+0 "$1" -type truecolor -define bmp:format=bmp3 "BMP3:$3"
}
draw "主" 16 role_main.bmp
draw "次1" 11 role_second1.bmp
draw "次2" 11 role_second2.bmp
draw "次3" 11 role_second3.bmp
