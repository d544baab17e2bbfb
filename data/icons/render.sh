#!/usr/bin/env bash
# Renders the icon's PNG sizes for the hicolor theme from the SVG beside this
# script. Run it again after changing the SVG and commit the PNGs with it.
# Needs rsvg-convert (Debian package librsvg2-bin).
set -euo pipefail
cd "$(dirname "$0")"
id=org.morvelta.morvelta
for size in 16 24 32 48 64 128 256; do
    mkdir -p "hicolor/${size}x${size}/apps"
    rsvg-convert --width="$size" --height="$size" "$id.svg" --output="hicolor/${size}x${size}/apps/$id.png"
done
