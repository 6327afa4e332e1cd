#!/usr/bin/env bash
# Draws the welcome picture, a reel-to-reel tape deck with the program's name
# below it, with ImageMagick and writes it beside this script as welcome.bmp:
# 401 x 319 pixels, 8 bits per pixel with a colour table of 256 entries,
# uncompressed. The build embeds that file; run this only to change it.
#   rbresrcs/make-welcome.sh [output.bmp]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
out=${1:-$here/welcome.bmp}
W=401 H=319
serif=/usr/share/fonts/truetype/liberation2/LiberationSerif-BoldItalic.ttf
mono=/usr/share/fonts/truetype/liberation2/LiberationMono-Bold.ttf
sans=/usr/share/fonts/truetype/liberation2/LiberationSans-Bold.ttf
R=78

# The path of an annular sector around cx,cy from angle a0 to a1 (degrees,
# clockwise from the top) between radii r0 and r1.
sector() {
  awk -v cx="$1" -v cy="$2" -v r0="$3" -v r1="$4" -v a0="$5" -v a1="$6" 'BEGIN {
    pi = atan2(0, -1)
    t0 = (a0 - 90) * pi / 180; t1 = (a1 - 90) * pi / 180
    printf "path \"M %.2f,%.2f A %d,%d 0 0,1 %.2f,%.2f L %.2f,%.2f A %d,%d 0 0,0 %.2f,%.2f Z\" ",
      cx + r1 * cos(t0), cy + r1 * sin(t0), r1, r1, cx + r1 * cos(t1), cy + r1 * sin(t1),
      cx + r0 * cos(t1), cy + r0 * sin(t1), r0, r0, cx + r0 * cos(t0), cy + r0 * sin(t0)
  }'
}

# One reel: the smoked disc, the tape pack of radius p, the three spokes of
# the flange, its rim and the hub with its spindle.
reel() {
  local cx=$1 cy=$2 p=$3 turn=$4
  local d=""
  d+="fill #30343b stroke none circle $cx,$cy $((cx+R)),$cy "
  d+="fill #553621 circle $cx,$cy $((cx+p)),$cy "
  for r in $(seq 28 5 $((p-4))); do d+="fill none stroke #5e3d26 stroke-width 1 circle $cx,$cy $((cx+r)),$cy "; done
  d+="fill none stroke #77512f stroke-width 2 circle $cx,$cy $((cx+p-1)),$cy "
  for a in 0 120 240; do
    d+="fill #c3c8cf stroke #8d939b stroke-width 1 $(sector $cx $cy 20 $((R-3)) $((a+turn-16)) $((a+turn+16))) "
  done
  d+="fill none stroke #d4d8de stroke-width 5 circle $cx,$cy $((cx+R-3)),$cy "
  d+="fill none stroke #80868e stroke-width 1 circle $cx,$cy $((cx+R)),$cy "
  d+="fill #d9dce1 stroke #8d939b stroke-width 1 circle $cx,$cy $((cx+22)),$cy "
  d+="fill #2a2d32 stroke none circle $cx,$cy $((cx+8)),$cy "
  d+="fill #d9dce1 $(sector $cx $cy 4 9 $((turn-12)) $((turn+12))) $(sector $cx $cy 4 9 $((turn+108)) $((turn+132))) $(sector $cx $cy 4 9 $((turn+228)) $((turn+252))) "
  echo "$d"
}

# The background, the deck's brushed panel with rounded corners, the reels,
# the tape's path over the guides and the head block, the counter, and the
# name.
convert -size ${W}x${H} gradient:'#2d323a-#121418' \
  \( -size 368x208 gradient:'#c4c8ce-#979ca4' \
     \( -size 368x208 xc:none -fill white -draw "roundrectangle 0,0 367,207 12,12" \) \
     -compose CopyOpacity -composite \) -compose Over -geometry +16+14 -composite \
  -fill none -stroke '#6f757e' -strokewidth 2 -draw "roundrectangle 16,14 384,222 12,12" \
  -draw "$(reel 108 100 72 10)" -draw "$(reel 292 100 46 40)" \
  -fill none -stroke '#3a2618' -strokewidth 3 -draw "polyline 36,100 34,192" \
  -draw "polyline 40,200 360,200" -draw "polyline 366,192 338,100" \
  -draw "arc 34,186 46,200 90,180" -draw "arc 354,186 366,200 0,90" \
  -stroke '#5b6068' -strokewidth 1 -fill '#d9dce1' -draw "circle 40,193 46,193" -draw "circle 360,193 366,193" \
  -fill '#2a2d32' -draw "circle 40,193 42,193" -draw "circle 360,193 362,193" \
  -fill '#2e3238' -stroke '#1c1f23' -draw "roundrectangle 128,186 272,214 4,4" \
  -fill '#c9cdd3' -stroke '#7d838b' -draw "roundrectangle 144,191 164,209 3,3" -draw "roundrectangle 172,191 192,209 3,3" -draw "roundrectangle 200,191 220,209 3,3" \
  -fill '#9aa0a8' -stroke '#5b6068' -draw "circle 244,200 248,200" -fill '#1d1f23' -draw "circle 258,200 266,200" \
  -stroke '#3a2618' -strokewidth 3 -fill none -draw "polyline 120,200 280,200" \
  -stroke none -fill '#e4412f' -draw "circle 368,28 371,28" \
  -fill '#16181c' -stroke '#5b6068' -strokewidth 1 -draw "roundrectangle 176,20 224,38 3,3" \
  -stroke none -font "$mono" -pointsize 14 -fill '#e2a23f' -gravity North -annotate +0+21 '0412' \
  -font "$serif" -pointsize 46 -fill '#0b0c0e' -annotate +2+234 'Reelbook' \
  -fill '#f2e8d5' -annotate +0+232 'Reelbook' \
  -font "$sans" -pointsize 13 -fill '#e2a23f' -annotate +0+287 'TAPE  MANAGEMENT  SYSTEM' \
  -dither FloydSteinberg -colors 256 -type Palette -compress None "BMP3:$out"
