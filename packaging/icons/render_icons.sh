#!/usr/bin/env bash
# Renders the hand-drawn SVG icons into the PNG sizes of the hicolor theme
# under hicolor/; the PNGs are checked in, so run this only after changing an
# SVG (needs rsvg-convert from librsvg2-bin).
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")"

render() {
    local svg="$1" context="$2" size
    for size in 16 32 48 64 128 256; do
        mkdir -p "hicolor/${size}x${size}/$context"
        rsvg-convert --width "$size" --height "$size" --output \
            "hicolor/${size}x${size}/$context/${svg%.svg}.png" "$svg"
    done
}

render org.examforge.Editor.svg apps
render org.examforge.Runner.svg apps
render org.examforge.Hall.svg apps
render application-x-examforge-test.svg mimetypes
