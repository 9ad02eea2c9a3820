#!/usr/bin/env bash
# Builds everything, then runs every test; arguments go to ctest (e.g. -R Cursor).
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/scripts/setup.sh"

# The window tests, and the test listing at build time, run without a display.
export QT_QPA_PLATFORM=offscreen

examforge_setup
ctest --test-dir "$EXAMFORGE_BUILD_DIR" --output-on-failure "$@"
