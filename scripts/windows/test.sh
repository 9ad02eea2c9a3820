#!/usr/bin/env bash
# Builds for Windows (build.sh) and runs every test under Wine through ctest,
# the window tests offscreen, then the lab's server of examhall.exe with a
# client from Linux (serve-check.sh); arguments go to ctest. A test that
# fails once fails the run.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

"$EXAMFORGE_WINDOWS_SCRIPTS/build.sh"

# Tests that stay with Linux, by their full names; a name that is no test of
# the build fails the run, so that the list cannot outlive its tests.
# They measure the fonts: under Wine the offscreen platform draws with Wine's
# own fonts and metrics, which are neither Linux's (fontconfig's DejaVu Sans,
# that they name) nor a real Windows'. The windows under Wine are looked at
# in screenshots instead.
linux_only=(
    EarlyFontCatalogue.LeavesTheToolkitTheSystemsFonts
    EditorWindowLayoutTest.EveryCaptionIsFullyLegibleInTheDefaultFont
    EditorWindowFontTest.CaptionsStayLegibleWithLargerDesktopFonts
)

# One wine server for the whole run, so that each test starts in a second.
# A fresh prefix each run: Windows keeps the user's data folder where no
# environment variable moves it.
export WINEPREFIX=$EXAMFORGE_WINE_TEST_PREFIX
if [[ -d $WINEPREFIX ]]; then "$WINESERVER" -k 2>/dev/null || true; fi
rm -rf "$WINEPREFIX"
"$EXAMFORGE_WINDOWS_SCRIPTS/wine-prefix.sh" "$WINEPREFIX" offscreen
"$WINESERVER" -p30 2>/dev/null || true  # one already running serves as well
# A test program is listed once when ctest starts; the first start of Wine
# in the run takes a few seconds more than a listing may.
"$WINE" cmd /c exit >/dev/null 2>&1 || true

build=$EXAMFORGE_WINDOWS_BUILD_DIR
listed=$(ctest --test-dir "$build" -N | sed -n 's/^ *Test *#[0-9]*: //p')
[[ -n $listed ]] || { echo "test.sh: ctest lists no test in $build" >&2; exit 1; }
for name in "${linux_only[@]}"; do
    grep -qxF -- "$name" <<<"$listed" ||
        { echo "test.sh: no test $name to leave to Linux" >&2; exit 1; }
done
excluded=$(IFS='|'; echo "${linux_only[*]}")
ctest --test-dir "$build" --output-on-failure --timeout 600 \
    -j "${CMAKE_BUILD_PARALLEL_LEVEL:-4}" -E "^(${excluded//./\\.})\$" "$@"
"$EXAMFORGE_WINDOWS_SCRIPTS/serve-check.sh"
