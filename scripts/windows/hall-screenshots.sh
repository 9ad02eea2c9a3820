#!/usr/bin/env bash
# Screenshots of the hall under Wine (build.sh first): its window tests grab
# each page over a sample of attempts, the import's problems and the print
# preview (HALL_SCREENSHOTS), with Qt's Windows platform on a virtual
# display, into docs/windows-hall-*.png. (In the offscreen test prefix Qt
# finds none of Wine's fonts; the Windows platform draws with them.)
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

build=$EXAMFORGE_WINDOWS_BUILD_DIR
work=$(mktemp -d)
mkdir -p "$work/shots"
export WINEPREFIX=$work/prefix WINEDEBUG=-all
examforge_wine_display_until_exit "$work"
"$EXAMFORGE_WINDOWS_SCRIPTS/wine-prefix.sh" "$WINEPREFIX"
# The tests' own main would choose offscreen; Qt's file dialogs, not Wine's,
# are the ones they answer.
"$WINE" reg add 'HKCU\Environment' /v QT_QPA_PLATFORM /d windows:dialogs=none /f >/dev/null
"$WINESERVER" -w

qt_bin=$(examforge_qt_prefix)/bin
export WINEPATH="Z:${qt_bin//\//\\}" HALL_SCREENSHOTS="Z:${work//\//\\}\\shots"
"$WINE" "$build/hall/tests/hall_window_tests.exe" \
    --gtest_filter='HallWindowTest.EachPageOverASampleOfAttempts:HallWindowTest.TheDocumentsItemsReachTheirOperations'
for view in attempts questions analysis test import print-preview; do
    [[ -f $work/shots/hall-$view.png ]] || { echo "hall-screenshots: no $view" >&2; exit 1; }
    cp "$work/shots/hall-$view.png" "$EXAMFORGE_ROOT/docs/windows-hall-$view.png"
done
echo "hall-screenshots: docs/windows-hall-*.png"
