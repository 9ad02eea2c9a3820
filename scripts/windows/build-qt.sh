#!/usr/bin/env bash
# Cross-builds the Qt modules the programs use (Core, Gui, Widgets, Test and
# the Windows platform plugin) for 64-bit Windows from Debian's source of the
# installed Qt, into the cache; does nothing when the cache holds that tree.
# The host tools (moc, uic, rcc) come from the installed Qt, so the versions
# must match: the cache is keyed by it.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

prefix=$(examforge_qt_prefix)
[[ -f $prefix/.complete ]] && exit 0

version=$(examforge_qt_version)
work=$(examforge_windows_cache)/work-qt-$version
rm -rf "$work" "$prefix"
mkdir -p "$work/src" "$prefix"
(cd "$work/src" && apt-get source --download-only "qt6-base=$version")
dpkg-source -x "$work"/src/qt6-base_"$version".dsc "$work/qt-src"

# The installed tree's own toolchain file loads this one by its absolute path.
cp "$EXAMFORGE_WINDOWS_SCRIPTS/mingw-w64-x86_64.cmake" "$prefix/"

# Debian's source keeps the bundled zlib, pcre2, libpng, libjpeg, freetype,
# harfbuzz and double-conversion, and lacks wintab (so no tablet events).
# Without OpenGL the dynamic GL loader must be off too, and DirectWrite 3
# needs Direct2D; the GDI font engine is Qt's default anyway.
cmake -G Ninja -S "$work/qt-src" -B "$work/build" \
    -DCMAKE_TOOLCHAIN_FILE="$prefix/mingw-w64-x86_64.cmake" \
    -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake \
    -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" -DBUILD_SHARED_LIBS=ON \
    -DQT_BUILD_TESTS=OFF -DQT_BUILD_EXAMPLES=OFF -DQT_BUILD_BENCHMARKS=OFF \
    -DFEATURE_pkg_config=OFF \
    -DFEATURE_opengl=OFF -DFEATURE_dynamicgl=OFF -DFEATURE_vulkan=OFF \
    -DFEATURE_direct2d=OFF -DFEATURE_directwrite3=OFF \
    -DFEATURE_sql=OFF -DFEATURE_network=OFF -DFEATURE_dbus=OFF \
    -DFEATURE_printsupport=OFF -DFEATURE_concurrent=OFF -DFEATURE_xml=OFF \
    -DFEATURE_testlib=ON -DFEATURE_tabletevent=OFF \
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
