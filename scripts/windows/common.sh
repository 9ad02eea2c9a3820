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
    echo cmake ninja-build perl dpkg-dev xz-utils zip unzip
    echo qt6-base-dev qt6-base-dev-tools qt6-translations-l10n googletest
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

examforge_qt_version() { dpkg-query -W -f='${Version}' qt6-base-dev; }
examforge_qt_prefix() { echo "$(examforge_windows_cache)/qt-$(examforge_qt_version)"; }
examforge_gtest_prefix() {
    echo "$(examforge_windows_cache)/googletest-$(dpkg-query -W -f='${Version}' googletest)"
}
