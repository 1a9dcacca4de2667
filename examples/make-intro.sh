#!/usr/bin/env bash
# Makes the wizard's intro picture, zeloset.bmp: what the author sees first,
# telling in a few words where the commands are.
# Usage: examples/make-intro.sh OUTPUT.bmp
# Needs ImageMagick's convert and the DejaVu fonts (scripts/install-deps.sh).
set -euo pipefail
out=${1:?usage: make-intro.sh OUTPUT.bmp}

command -v convert >/dev/null || { echo "make-intro: convert not found; run scripts/install-deps.sh" >&2; exit 1; }
font=DejaVu-Sans-Bold
# Read the whole list first: grep -q would stop early and fail the pipe.
fonts=$(convert -list font)
grep -q "Font: $font\$" <<<"$fonts" \
  || { echo "make-intro: font $font not found; run scripts/install-deps.sh" >&2; exit 1; }

mkdir -p "$(dirname "$out")"
# Written under another name first, so a build never leaves half a picture.
tmp=$out.tmp.bmp
trap 'rm -f "$tmp"' EXIT
convert -size 480x300 'gradient:#10264f-#2d5f9e' \
  -font "$font" -gravity north \
  -fill '#ffffff' -pointsize 34 -annotate +0+46 'Zelomar Wizard' \
  -fill '#ffd54a' -pointsize 24 -annotate +0+128 'Right-click for the menu' \
  -fill '#c9d6f0' -pointsize 15 \
  -annotate +0+190 'Open Menu1h.bmp, then drag a rectangle' \
  -annotate +0+212 'over each button and say what it does.' \
  -alpha off -type TrueColor BMP3:"$tmp"
mv "$tmp" "$out"
trap - EXIT
