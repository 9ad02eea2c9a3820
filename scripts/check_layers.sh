#!/usr/bin/env bash
# Fails, naming file and line, on any include (quoted, or angled with a
# room's name), CMake source path, linked target or target used by its file
# that crosses the rooms of the tree along an arrow they do not have, on an
# include folder of the whole tree, on header-and-source pairs of one folder
# that depend on each other, and on a rooms table in docs/architecture.md that
# says otherwise. The rooms and their arrows are the table at the top of
# check_layers.py; scripts/rooms.cmake makes the compiler keep them too.
#
#   scripts/check_layers.sh            checks the tree
#   scripts/check_layers.sh --arrows   prints the uses across rooms it makes
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
exec python3 scripts/check_layers.py "$@" .
