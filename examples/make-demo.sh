#!/usr/bin/env bash
# Makes the demo menu project: three menus with their highlight pictures, the
# configuration the wizard would have written, four sounds, a document and a
# small program to launch.
# Usage: examples/make-demo.sh OUTPUT_DIR
# Needs ImageMagick's convert, sox and the DejaVu fonts (scripts/install-deps.sh).
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
out=${1:?usage: make-demo.sh OUTPUT_DIR}

for tool in convert identify sox; do
  command -v "$tool" >/dev/null || { echo "make-demo: $tool not found; run scripts/install-deps.sh" >&2; exit 1; }
done
font=DejaVu-Sans-Bold
# Read the whole list first: grep -q would stop early and fail the pipe.
fonts=$(convert -list font)
grep -q "Font: $font\$" <<<"$fonts" \
  || { echo "make-demo: font $font not found; run scripts/install-deps.sh" >&2; exit 1; }

mkdir -p "$out"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

width=640
height=480
# Buttons: one column, 300 x 56 pixels, 76 pixels apart, from y = 150.
bx0=170
bx1=469
by0=150
bstep=76
bh=56

# Draws one menu in its normal or highlighted look into a PNG.
#   draw_menu LOOK OUT.png TITLE SUBTITLE TOP_COLOUR BOTTOM_COLOUR LABEL...
draw_menu() {
  local look=$1 png=$2 title=$3 subtitle=$4 top=$5 bottom=$6
  shift 6
  local fill stroke text glow
  if [ "$look" = highlight ]; then
    fill='#ffd54a' stroke='#fff6c8' text='#2a1a00' glow='#ffe88a'
  else
    fill='#3a5f9e' stroke='#8fb0e8' text='#eef3ff' glow=none
  fi
  local args=(-size "${width}x${height}" "gradient:${top}-${bottom}"
    -font "$font" -fill '#ffffff' -pointsize 34 -gravity north -annotate +0+40 "$title"
    -fill '#c9d6f0' -pointsize 16 -annotate +0+92 "$subtitle" -gravity northwest)
  local i=0 y0 y1 label
  for label in "$@"; do
    y0=$((by0 + i * bstep))
    y1=$((y0 + bh - 1))
    if [ "$glow" != none ]; then
      args+=(-fill none -stroke "$glow" -strokewidth 5
        -draw "roundrectangle $((bx0 + 3)),$((y0 + 3)) $((bx1 - 3)),$((y1 - 3)) 12,12")
    fi
    args+=(-fill "$fill" -stroke "$stroke" -strokewidth 2
      -draw "roundrectangle $((bx0 + 5)),$((y0 + 5)) $((bx1 - 5)),$((y1 - 5)) 10,10"
      -stroke none -fill "$text" -pointsize 22
      -annotate "+$((bx0 + 28))+$((y0 + 15))" "$label")
    i=$((i + 1))
  done
  args+=(-fill '#9fb3d9' -pointsize 13 -gravity south -annotate +0+14 'zelomar demo project')
  convert "${args[@]}" -alpha off "$png"
}

# Hotspot rectangle of button i (0-based), right and bottom exclusive.
button_rect() {
  local y0=$((by0 + $1 * bstep))
  echo "$bx0,$y0,$((bx1 + 1)),$((y0 + bh))"
}

# Checks the header size and bits per pixel a picture was written with.
check_bmp() {
  local file=$1 header=$2 bits=$3
  local got_header got_bits
  got_header=$(od -An -t u4 -j 14 -N 4 "$file" | tr -d ' ')
  got_bits=$(od -An -t u2 -j 28 -N 2 "$file" | tr -d ' ')
  if [ "$got_header" != "$header" ] || [ "$got_bits" != "$bits" ]; then
    echo "make-demo: $file has a $got_header-byte header and $got_bits bits per pixel, wanted $header and $bits" >&2
    exit 1
  fi
}

# Menu 1: an 8-bit palette picture. Menu 2: a 24-bit picture with the
# 40-byte header. Menu 3: a 24-bit picture with the 124-byte header.
menu1=("Read me" "Show arguments" "More menus" "Quit")
menu2=("About" "Run and quit" "Back")
menu3=("Back to main" "Quit")
for look in normal highlight; do
  suffix=; [ "$look" = highlight ] && suffix=h
  draw_menu "$look" "$work/menu1$suffix.png" "Zelomar demo" "Main menu" '#0b1f4d' '#1d4f91' "${menu1[@]}"
  draw_menu "$look" "$work/menu2$suffix.png" "More menus" "Menu 2" '#23123f' '#5a2f86' "${menu2[@]}"
  draw_menu "$look" "$work/menu3$suffix.png" "About" "Menu 3: pictures, sounds and this text were made by make-demo.sh" '#0d3b2e' '#1f7a5c' "${menu3[@]}"
  convert "$work/menu1$suffix.png" -colors 256 -type Palette BMP3:"$out/menu1$suffix.bmp"
  convert "$work/menu2$suffix.png" -type TrueColor BMP3:"$out/menu2$suffix.bmp"
  convert "$work/menu3$suffix.png" -type TrueColor BMP:"$out/menu3$suffix.bmp"
  check_bmp "$out/menu1$suffix.bmp" 40 8
  check_bmp "$out/menu2$suffix.bmp" 40 24
  check_bmp "$out/menu3$suffix.bmp" 124 24
done

# Short distinct tones, 16-bit mono; no dither so the files come out the same
# on every run.
tone() { sox -D -n -r 22050 -c 1 -b 16 "$out/$1" synth "${@:2}"; }
tone passover.wav 0.06 sine 1320 fade 0 0.06 0.02
tone select.wav 0.15 sine 660 sine 990 fade 0 0.15 0.05
tone menuchange.wav 0.25 sine 440-880 fade 0 0.25 0.06
tone startup.wav 0.6 sine 392 sine 523 fade 0.02 0.6 0.2

# The configuration as the wizard writes it: CRLF line ends, each menu's
# three sections filled hotspot by hotspot, then the Configure settings.
ini=$work/zelomar.ini
: >"$ini"
line() { printf '%s\r\n' "$1" >>"$ini"; }
menu_sections() {
  local n=$1
  shift
  local -a actions=() quits=()
  local k
  while [ $# -gt 0 ]; do
    actions+=("$1")
    quits+=("$2")
    shift 2
  done
  line "[Rectangles$n]"
  for k in "${!actions[@]}"; do line "$((k + 1))=$(button_rect "$k")"; done
  line "[Executable$n]"
  for k in "${!actions[@]}"; do line "$((k + 1))=${actions[$k]}"; done
  line "[QuitAfterExecute$n]"
  for k in "${!actions[@]}"; do line "$((k + 1))=${quits[$k]}"; done
}
menu_sections 1 \
  "readme.txt" FALSE \
  "show-args.sh --from-menu 1 hello world" FALSE \
  "_menu2" FALSE \
  "" TRUE
menu_sections 2 \
  "_menu3" FALSE \
  "show-args.sh --from-menu 2 goodbye" TRUE \
  "_menu1" FALSE
menu_sections 3 \
  "_menu1" FALSE \
  "" TRUE
line "[General]"
line "Title=Zelomar demo"
line "[PassOverSound]"
line "1=passover.wav"
line "[SelectSound]"
line "1=select.wav"
line "[MenuChangeSound]"
line "1=menuchange.wav"
cp "$ini" "$out/zelomar.ini"

# The document the first menu opens, and the program it starts.
cp "$here/demo/readme.txt" "$out/readme.txt"
cp "$here/demo/show-args.sh" "$out/show-args.sh"
chmod 755 "$out/show-args.sh"
echo "make-demo: demo project in $out"
