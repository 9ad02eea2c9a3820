#!/usr/bin/env bash
# Cross-builds simdjson for 64-bit Windows, a static library with its CMake
# package, from Debian's source of the installed one, into the cache; does
# nothing when it is there.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

prefix=$(examforge_simdjson_prefix)
[[ -f $prefix/.complete ]] && exit 0
work=$(examforge_windows_cache)/work-simdjson
rm -rf "$work" "$prefix"
examforge_debian_source simdjson "$(dpkg-query -W -f='${Version}' libsimdjson-dev)" \
    "$work/src" "$work/simdjson"
cmake -G Ninja -S "$work/simdjson" -B "$work/build" \
    -DCMAKE_TOOLCHAIN_FILE="$EXAMFORGE_WINDOWS_SCRIPTS/mingw-w64-x86_64.cmake" \
    -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" \
    -DBUILD_SHARED_LIBS=OFF -DSIMDJSON_DEVELOPER_MODE=OFF
cmake --build "$work/build"
cmake --install "$work/build"
rm -rf "$work"
touch "$prefix/.complete"
