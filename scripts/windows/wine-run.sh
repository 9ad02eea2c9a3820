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
# Now and then, on a busy machine, Wine ends a program within a tenth of a
# second with status 1 before the program prints anything (a test program's
# first line comes before any test runs): such a start is made once more,
# and said. A test that fails, or prints anything, is not run again.
output=$(mktemp)
trap 'rm -f "$output"' EXIT
for start in first second; do
    # Windows programs end their lines with CR LF; ctest reads test lists by LF.
    "$WINE" "$@" | tr -d '\r' >"$output"
    status=${PIPESTATUS[0]}
    [[ $status == 1 && ! -s $output && $start == first ]] || break
    echo "wine-run: Wine ended $(basename "$1") with status $status before it printed anything;" \
        "starting it once more" >&2
done
cat "$output"
((status == 0)) || echo "wine-run: $(basename "$1") ended with status $status" >&2
exit "$status"
