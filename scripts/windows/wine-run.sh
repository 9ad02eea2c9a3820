#!/usr/bin/env bash
# Runs a Windows program of the build under Wine, with the cross Qt's and the
# MinGW runtime's DLLs on its path, in the offscreen test prefix (or the one
# named by WINEPREFIX). ctest runs every test through it.
set -uo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
export WINEPREFIX=${WINEPREFIX:-$EXAMFORGE_WINE_TEST_PREFIX}
export WINEDEBUG=${WINEDEBUG:--all}
"$EXAMFORGE_WINDOWS_SCRIPTS/wine-prefix.sh" "$WINEPREFIX" offscreen
qt_bin=$(examforge_qt_prefix)/bin
export WINEPATH="Z:${qt_bin//\//\\}"
# Windows programs end their lines with CR LF; ctest reads test lists by LF.
"$WINE" "$@" | tr -d '\r'
status=${PIPESTATUS[0]}
# A program that Wine ends before it prints anything leaves only its status.
((status == 0)) || echo "wine-run: $(basename "$1") ended with status $status" >&2
exit "$status"
