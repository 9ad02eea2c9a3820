#!/usr/bin/env bash
# Builds everything, then starts the test editor examforge;
# `./run.sh examdesk` starts the test runner instead, `./run.sh examhall` the
# teacher's window.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/scripts/setup.sh"

program="${1:-examforge}"
case "$program" in
    examforge | examdesk | examhall) ;;
    *)
        echo "usage: ./run.sh [examforge|examdesk|examhall]" >&2
        exit 2
        ;;
esac

examforge_setup

binary="$(examforge_program_path "$program")"
if [[ -z "$binary" ]]; then
    echo "run.sh: built everything there is; $program is not part of the build yet."
    exit 0
fi
if [[ -z "${DISPLAY:-}${WAYLAND_DISPLAY:-}${QT_QPA_PLATFORM:-}" ]]; then
    echo "run.sh: no display to open the window on; run it in a desktop session, or: xvfb-run ./run.sh${1:+ $1}" >&2
    exit 1
fi
echo "run.sh: starting $program"
exec "$binary"
