#!/usr/bin/env bash
# Measures how long each program takes to paint its first window, beside a
# bare Qt window of the same size with the same menu items, under Xvfb.
#
#   scripts/measure_startup.sh [RUNS]     (15 runs of each by default)
#
# Builds what it needs in build-startup/ (optimised, without tests), then
# starts the four programs in turn, RUNS times each, and prints each one's
# median time and its ratio to its bare window.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
source scripts/setup.sh
runs="${1:-15}"
build="$EXAMFORGE_ROOT/build-startup"

examforge_install_missing
examforge_configure "$build" -DCMAKE_BUILD_TYPE=Release -DEXAMFORGE_BUILD_TESTS=OFF \
    -DEXAMFORGE_BUILD_PROGRAMS=ON -DEXAMFORGE_BUILD_BENCHMARKS=ON >/dev/null
cmake --build "$build" --target examforge examdesk bare_window

bare="$build/startup/bare_window"
# The bare window and the program alternate, so that a slower moment of the
# machine falls on both alike.
xvfb-run --auto-servernum --server-args="-screen 0 1280x1024x24" \
    /usr/bin/python3 startup/startup_probe.py "$runs" \
    "bare-editor=$bare editor" "examforge=$build/editor/examforge" \
    "bare-runner=$bare runner" "examdesk=$build/runner/examdesk"
