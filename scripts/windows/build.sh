#!/usr/bin/env bash
# The Windows build, from a fresh Debian machine: installs the packages it
# needs, cross-builds Qt, simdjson and GoogleTest and puts cpp-httplib's
# header into the cache when they are not there (Qt takes about 55 minutes of processor time, once a machine
# and Qt version), then builds every program and test of the project in
# build-windows/. Arguments go to the configuring cmake.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

"$EXAMFORGE_WINDOWS_SCRIPTS/install-packages.sh"
"$EXAMFORGE_WINDOWS_SCRIPTS/build-qt.sh"
"$EXAMFORGE_WINDOWS_SCRIPTS/build-simdjson.sh"
"$EXAMFORGE_WINDOWS_SCRIPTS/build-cpp-httplib.sh"
"$EXAMFORGE_WINDOWS_SCRIPTS/build-googletest.sh"

qt=$(examforge_qt_prefix)
toolchain=$qt/lib/cmake/Qt6/qt.toolchain.cmake
# A build folder configured with another cross Qt would keep finding that
# one (CMake keeps the toolchain and the packages it found): it starts anew.
cache=$EXAMFORGE_WINDOWS_BUILD_DIR/CMakeCache.txt
if [[ -f $cache ]] && ! grep -qxF "CMAKE_TOOLCHAIN_FILE:FILEPATH=$toolchain" "$cache"; then
    rm -rf "$cache" "$EXAMFORGE_WINDOWS_BUILD_DIR/CMakeFiles"
fi
cmake -G Ninja -S "$EXAMFORGE_ROOT" -B "$EXAMFORGE_WINDOWS_BUILD_DIR" \
    -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
    `# Packages outside Qt's tree, found as if they were in it.` \
    -DQT_ADDITIONAL_PACKAGES_PREFIX_PATH="$(examforge_simdjson_prefix)" \
    -DEXAMFORGE_HTTPLIB_INCLUDE="$(examforge_httplib_prefix)/include" \
    -DCMAKE_BUILD_TYPE=Release \
    `# GCC 12 warns wrongly of overlapping copies inside std::string at -O2.` \
    -DCMAKE_CXX_FLAGS=-Wno-restrict \
    -DGTest_DIR="$(examforge_gtest_prefix)/lib/cmake/GTest" \
    -DCMAKE_CROSSCOMPILING_EMULATOR="$EXAMFORGE_WINDOWS_SCRIPTS/wine-run.sh" \
    `# ctest lists each test program's tests under Wine when it starts, not` \
    `# while the compilers keep the machine busy.` \
    -DCMAKE_GTEST_DISCOVER_TESTS_DISCOVERY_MODE=PRE_TEST \
    -DEXAMFORGE_BUILD_TESTS=ON -DEXAMFORGE_BUILD_PROGRAMS=ON \
    -DEXAMFORGE_BUILD_BENCHMARKS=OFF -DEXAMFORGE_BUILD_FUZZERS=OFF "$@"
cmake --build "$EXAMFORGE_WINDOWS_BUILD_DIR"
