#!/usr/bin/env bash
# Draws the page's icons from the first pet's art (assets/Sprites/Pets/Pet1_1.svg): the home-screen icon on a
# rounded sky tile, a full-bleed maskable one whose pet stays inside the centre circle a launcher may cut
# to, and the favicon. The PNGs are committed; run this again after the pet's art changes.
# Needs rsvg-convert (Debian's librsvg2-bin).
set -euo pipefail
cd "$(dirname "$0")"
pet=$(sed -e '1d' -e '$d' ../../assets/Sprites/Pets/Pet1_1.svg)

# $1 file, $2 tile (rounded or full), $3 pet scale, $4 pet offset (x y, in the 512 grid)
compose() {
  local tile
  if [ "$2" = rounded ]; then
    tile='<rect x="12" y="12" width="488" height="488" rx="104" fill="#6EC6FF" stroke="#3A2A40" stroke-width="16"/>
<path d="M20 360 C120 320 220 330 300 350 C380 370 440 350 492 330 L492 404 C492 452 452 492 404 492 L108 492 C60 492 20 452 20 404 Z" fill="#7ED957"/>
<ellipse cx="150" cy="120" rx="70" ry="26" fill="#FFFFFF" opacity="0.55"/>'
  else
    tile='<rect width="512" height="512" fill="#6EC6FF"/>
<path d="M0 350 C120 310 220 320 300 340 C380 360 440 340 512 320 L512 512 L0 512 Z" fill="#7ED957"/>'
  fi
  cat > "$1" <<SVG
<svg xmlns="http://www.w3.org/2000/svg" width="512" height="512" viewBox="0 0 512 512">
$tile
<g transform="translate($4) scale($3)">
$pet
</g>
</svg>
SVG
}

compose icon.svg rounded 1.75 "44 0"
compose icon-maskable.svg full 1.35 "95 55"
rsvg-convert -w 192 -h 192 icon.svg -o icon-192.png
rsvg-convert -w 512 -h 512 icon.svg -o icon-512.png
rsvg-convert -w 512 -h 512 icon-maskable.svg -o icon-maskable-512.png
rsvg-convert -w 180 -h 180 icon-maskable.svg -o apple-touch-icon.png
rsvg-convert -w 32 -h 32 icon.svg -o favicon-32.png
cp icon.svg favicon.svg
