#!/usr/bin/env bash
# Cross-builds the Qt modules of EXAMFORGE_QT_MODULES (common.sh) and the
# Windows platform plugin for 64-bit Windows, into the cache, from Debian's
# source of the installed Qt; then each add-on module of EXAMFORGE_QT_ADD_ONS
# with that qtbase, into the same tree. Does nothing for a part that the
# tree already holds. The host tools (moc, uic, rcc) come from the installed
# Qt, so the versions must match: the cache is keyed by it.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

prefix=$(examforge_qt_prefix)
version=$(examforge_qt_version)
work=$(examforge_windows_cache)/work-qt-$version

debian_source() { examforge_debian_source "$1" "$2" "$work/src" "$3"; }
installed_version() { dpkg-query -W -f='${Version}' "$1"; }
has_module() { [[ " ${EXAMFORGE_QT_MODULES[*]} " == *" $1 "* ]]; }
on_if() { if has_module "$1"; then echo ON; else echo OFF; fi; }

# An add-on module, built with the cross qtbase of the tree (its toolchain
# file knows the host Qt too) and installed into it.
add_on() {
    local module=$1 package=qt6-${1,,}
    [[ -f $prefix/.complete-$module ]] && return
    rm -rf "$work"
    mkdir -p "$work/src"
    debian_source "$package" "$(installed_version "$package-dev")" "$work/src/$package"
    cmake -G Ninja -S "$work/src/$package" -B "$work/build" \
        -DCMAKE_TOOLCHAIN_FILE="$prefix/lib/cmake/Qt6/qt.toolchain.cmake" \
        -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" \
        -DQT_BUILD_TESTS=OFF -DQT_BUILD_EXAMPLES=OFF -DQT_BUILD_BENCHMARKS=OFF
    nice -n 10 cmake --build "$work/build"
    cmake --install "$work/build" --strip
    [[ -f $prefix/bin/Qt6$module.dll ]] || { echo "build-qt: no Qt6$module.dll" >&2; exit 1; }
    rm -rf "$work"
    touch "$prefix/.complete-$module"
}

if [[ -f $prefix/.complete ]]; then
    for module in "${EXAMFORGE_QT_ADD_ONS[@]}"; do add_on "$module"; done
    exit 0
fi
rm -rf "$work" "$prefix"
mkdir -p "$work/src" "$prefix"
debian_source qt6-base "$version" "$work/qt-src"

# The SQLite driver compiles SQLite in, from src/3rdparty/sqlite, which
# Debian's source of Qt leaves out: the single-file SQLite made from
# Debian's source of the installed SQLite takes its place.
if has_module Sql; then
    debian_source sqlite3 "$(installed_version libsqlite3-dev)" "$work/sqlite-src"
    mkdir -p "$work/sqlite-build" "$work/qt-src/src/3rdparty/sqlite"
    (cd "$work/sqlite-build" && "$work/sqlite-src/configure" --disable-tcl >/dev/null &&
        make sqlite3.c >/dev/null)
    cp "$work/sqlite-build/sqlite3.c" "$work/sqlite-build/sqlite3.h" \
        "$work/qt-src/src/3rdparty/sqlite/"
fi

# The installed tree's own toolchain file loads this one by its absolute path.
cp "$EXAMFORGE_WINDOWS_SCRIPTS/mingw-w64-x86_64.cmake" "$prefix/"

# Debian's source keeps the bundled zlib, pcre2, libpng, libjpeg, freetype,
# harfbuzz and double-conversion, and lacks wintab (so no tablet events).
# Without OpenGL the dynamic GL loader must be off too, and DirectWrite
# needs Direct2D (Qt Print Support would ask Qt Gui for a DirectWrite engine
# that it lacks); the GDI font engine is Qt's default anyway. Networking
# has Windows' own TLS (Schannel), no OpenSSL; printing is Windows' own
# (inside Qt Print Support, no plugin); of the SQL drivers only SQLite.
cmake -G Ninja -S "$work/qt-src" -B "$work/build" \
    -DCMAKE_TOOLCHAIN_FILE="$prefix/mingw-w64-x86_64.cmake" \
    -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake \
    -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" -DBUILD_SHARED_LIBS=ON \
    -DQT_BUILD_TESTS=OFF -DQT_BUILD_EXAMPLES=OFF -DQT_BUILD_BENCHMARKS=OFF \
    -DFEATURE_pkg_config=OFF \
    -DFEATURE_opengl=OFF -DFEATURE_dynamicgl=OFF -DFEATURE_vulkan=OFF \
    -DFEATURE_direct2d=OFF -DFEATURE_directwrite=OFF -DFEATURE_directwrite3=OFF \
    -DFEATURE_testlib="$(on_if Test)" -DFEATURE_network="$(on_if Network)" \
    -DFEATURE_sql="$(on_if Sql)" -DFEATURE_printsupport="$(on_if PrintSupport)" \
    -DFEATURE_concurrent="$(on_if Concurrent)" -DFEATURE_xml="$(on_if Xml)" \
    -DFEATURE_dbus=OFF -DFEATURE_tabletevent=OFF \
    -DINPUT_openssl=no -DFEATURE_openssl=OFF \
    -DFEATURE_sql_sqlite=ON -DFEATURE_system_sqlite=OFF -DFEATURE_sql_odbc=OFF \
    -DFEATURE_sql_psql=OFF -DFEATURE_sql_mysql=OFF -DFEATURE_sql_ibase=OFF \
    -DFEATURE_sql_oci=OFF -DFEATURE_sql_db2=OFF \
    -DFEATURE_zstd=OFF -DFEATURE_icu=OFF -DFEATURE_androiddeployqt=OFF \
    -DFEATURE_system_zlib=OFF -DFEATURE_system_pcre2=OFF -DFEATURE_system_png=OFF \
    -DFEATURE_system_jpeg=OFF -DFEATURE_system_harfbuzz=OFF -DFEATURE_system_freetype=OFF \
    -DFEATURE_system_doubleconversion=OFF
nice -n 10 cmake --build "$work/build"
cmake --install "$work/build" --strip

# The MinGW runtime beside Qt's libraries, so that one folder holds every DLL.
gcc_dir=$(dirname "$("$MINGW_TRIPLE-g++-posix" -print-libgcc-file-name)")
for dll in "$gcc_dir/libstdc++-6.dll" "$gcc_dir/libgcc_s_seh-1.dll" \
    "/usr/$MINGW_TRIPLE/lib/libwinpthread-1.dll"; do
    install -m 644 "$dll" "$prefix/bin/"
    "$MINGW_TRIPLE-strip" --strip-unneeded "$prefix/bin/$(basename "$dll")"
done
rm -rf "$work"
touch "$prefix/.complete"
for module in "${EXAMFORGE_QT_ADD_ONS[@]}"; do add_on "$module"; done
