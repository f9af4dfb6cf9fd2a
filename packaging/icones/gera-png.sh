#!/usr/bin/env bash
# Renders the icon's PNG sizes from rzt.svg. The PNGs are kept in the
# repository, so neither the build nor the package needs an SVG renderer;
# run this after changing rzt.svg (needs rsvg-convert: apt-get install librsvg2-bin).
set -euo pipefail
cd "$(dirname "$0")"
for tamanho in 48 256; do
  rsvg-convert --width "$tamanho" --height "$tamanho" --format png --output "rzt-$tamanho.png" rzt.svg
done
