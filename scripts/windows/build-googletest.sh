#!/usr/bin/env bash
# Cross-builds GoogleTest for 64-bit Windows from Debian's source of it
# (/usr/src/googletest), into the cache; does nothing when it is there.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

prefix=$(examforge_gtest_prefix)
[[ -f $prefix/.complete ]] && exit 0
work=$(examforge_windows_cache)/work-googletest
rm -rf "$work" "$prefix"
cmake -G Ninja -S /usr/src/googletest -B "$work" \
    -DCMAKE_TOOLCHAIN_FILE="$EXAMFORGE_WINDOWS_SCRIPTS/mingw-w64-x86_64.cmake" \
    -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" \
    -Dgtest_disable_pthreads=OFF -DBUILD_GMOCK=ON
cmake --build "$work"
cmake --install "$work"
rm -rf "$work"
touch "$prefix/.complete"
