#!/usr/bin/env bash
# Fails, naming each place, where a C++ source of the repository differs from
# the repository's .clang-format; `clang-format -i FILE` mends one.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."

git ls-files -z -- '*.cpp' '*.h' | xargs -0 clang-format --dry-run -Werror
echo "check_format: every C++ source is formatted"
