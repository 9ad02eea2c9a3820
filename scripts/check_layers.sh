#!/usr/bin/env bash
# Fails, naming file and line, on any include, CMake source path or linked
# target that crosses the rooms of the tree along an arrow they do not have,
# and on header-and-source pairs of one folder that depend on each other.
# The rooms and their arrows are the table at the top of check_layers.py.
#
#   scripts/check_layers.sh            checks the tree
#   scripts/check_layers.sh --arrows   prints the uses across rooms it makes
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
exec python3 scripts/check_layers.py "$@" .
