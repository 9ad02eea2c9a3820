# shellcheck shell=bash
# Shared settings of the Windows scripts; source it, do not run it.
# shellcheck disable=SC2034  # the settings are for the scripts that source it

EXAMFORGE_WINDOWS_SCRIPTS="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
EXAMFORGE_ROOT="$(cd "$EXAMFORGE_WINDOWS_SCRIPTS/../.." && pwd)"
EXAMFORGE_WINDOWS_BUILD_DIR="$EXAMFORGE_ROOT/build-windows"
WINE=/usr/lib/wine/wine64
WINESERVER=/usr/lib/wine/wineserver
MINGW_TRIPLE=x86_64-w64-mingw32
# The prefix the tests run in, one a build folder, so that two checkouts on
# one machine never run their tests in one prefix (test.sh makes it anew).
EXAMFORGE_WINE_TEST_PREFIX="$EXAMFORGE_WINDOWS_BUILD_DIR/wine-tests"
# Wine's menu builder would write menu entries, icons and file types into the
# user's home for every shortcut and file type that a program makes in the
# prefix: it is off for every Wine program the scripts start.
export WINEDLLOVERRIDES=winemenubuilder.exe=d

# The cross toolchain, Wine and its fonts, NSIS, the source package tools,
# and a virtual display for looking at the windows.
examforge_windows_packages() {
    echo cmake ninja-build perl dpkg-dev xz-utils zip unzip tcl
    echo qt6-base-dev qt6-base-dev-tools qt6-translations-l10n googletest
    echo libsqlite3-dev libsimdjson-dev libcpp-httplib-dev
    echo g++-mingw-w64-x86-64-posix gcc-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64
    echo wine wine64 fonts-wine nsis
    echo xvfb xauth xdotool imagemagick
}

# Kept outside the checkout so that a clean clone on the same machine reuses it.
examforge_windows_cache() {
    if [[ $(id -u) == 0 ]]; then
        echo "${EXAMFORGE_WINDOWS_CACHE:-/var/cache/examforge-windows}"
    else
        echo "${EXAMFORGE_WINDOWS_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/examforge-windows}"
    fi
}

# The Qt modules that build-qt.sh cross-builds: qtbase's that are named here
# (its others are off), and the add-on modules, each from Debian's source and
# installed into qtbase's tree. The tree is keyed by qtbase's modules and by
# the revision of the way qtbase is built, so that a changed set (or build)
# makes a new tree; an add-on added to the list is built into the tree there.
EXAMFORGE_QT_MODULES=(Core Gui Widgets Test Network Sql PrintSupport Concurrent)
EXAMFORGE_QT_BUILD_REVISION=2
EXAMFORGE_QT_ADD_ONS=()
examforge_qt_version() { dpkg-query -W -f='${Version}' qt6-base-dev; }
examforge_qt_prefix() {
    local key
    key=$(echo "${EXAMFORGE_QT_MODULES[*]} r$EXAMFORGE_QT_BUILD_REVISION" | sha256sum | cut -c1-8)
    echo "$(examforge_windows_cache)/qt-$(examforge_qt_version)-$key"
}
examforge_simdjson_prefix() {
    echo "$(examforge_windows_cache)/simdjson-$(dpkg-query -W -f='${Version}' libsimdjson-dev)"
}
examforge_httplib_prefix() {
    echo "$(examforge_windows_cache)/cpp-httplib-$(dpkg-query -W -f='${Version}' libcpp-httplib-dev)"
}
examforge_gtest_prefix() {
    echo "$(examforge_windows_cache)/googletest-$(dpkg-query -W -f='${Version}' googletest)"
}

# The programs of the Windows packages, by their paths in the build, without
# ".exe".
examforge_windows_programs() {
    echo editor/examforge runner/examdesk hall/examhall kvt/kvt
}

# Unpacks Debian's source of PACKAGE at VERSION, downloaded into the folder
# DOWNLOADS, into the folder DIR.
examforge_debian_source() {
    mkdir -p "$3"
    (cd "$3" && apt-get source --download-only "$1=$2")
    dpkg-source -x "$3/$1_${2#*:}.dsc" "$4"
}

# Starts a virtual display on the first free number and makes it DISPLAY;
# its process is EXAMFORGE_XVFB, for the caller to end.
examforge_virtual_display() {
    local display=90
    while [[ -e /tmp/.X11-unix/X$display || -e /tmp/.X$display-lock ]]; do
        display=$((display + 1))
    done
    Xvfb ":$display" -screen 0 1280x800x24 -nolisten tcp &
    EXAMFORGE_XVFB=$!
    export DISPLAY=:$display
}

# A virtual display for Wine's windows, and at the script's end the Wine
# server and the display stopped and the folder WORK removed.
examforge_wine_display_until_exit() {
    EXAMFORGE_WINE_WORK=$1
    examforge_virtual_display
    trap examforge_stop_wine_display EXIT
}

examforge_stop_wine_display() {
    "$WINESERVER" -k 2>/dev/null || true
    kill "$EXAMFORGE_XVFB" 2>/dev/null || true
    rm -rf "$EXAMFORGE_WINE_WORK"
}
