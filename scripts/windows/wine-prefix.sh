#!/usr/bin/env bash
# Makes a headless Wine prefix for the programs: Windows 10 (Qt 6 needs it)
# and Wine's Tahoma as the dialog font, without Wine's menu builder (common.sh
# turns it off, also while the prefix boots). Usage: wine-prefix.sh PREFIX [offscreen]
# With "offscreen" the prefix runs Qt programs without a display: Wine passes
# no QT_ variable on, so it is set in the prefix's environment.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
export WINEPREFIX=$1 WINEDEBUG=-all
[[ -f $WINEPREFIX/.examforge-ready ]] && exit 0
# Tests that start at once wait for the one that makes the prefix.
mkdir -p "$(dirname "$WINEPREFIX")"
exec 9>"$WINEPREFIX.lock"
flock 9
[[ -f $WINEPREFIX/.examforge-ready ]] && exit 0
# Wine finds a prefix's server by the device and inode of its folder, and a
# new folder may take the inode of a deleted one whose server still runs:
# that server would keep this prefix's registry and save it into the deleted
# folder. Any server that answers for the new folder goes first.
mkdir -p "$WINEPREFIX"
"$WINESERVER" -k 2>/dev/null || true
"$WINESERVER" -w
# Without a display Wine asks for none: no window may be shown while it boots.
DISPLAY='' "$WINE" wineboot -i
"$WINESERVER" -w
DISPLAY='' "$WINE" winecfg /v win10
"$WINESERVER" -w
cp /usr/share/wine/fonts/tahoma.ttf /usr/share/wine/fonts/tahomabd.ttf \
    "$WINEPREFIX/drive_c/windows/Fonts/"
if [[ ${2:-} == offscreen ]]; then
    "$WINE" reg add 'HKCU\Environment' /v QT_QPA_PLATFORM /d offscreen /f
    "$WINESERVER" -w
fi
touch "$WINEPREFIX/.examforge-ready"
