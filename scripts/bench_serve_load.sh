#!/usr/bin/env bash
# The load benchmark of examhall --serve: 300 candidates on loopback answering
# a 40-question test as fast as they can, then paced to about 1,000 answers a
# second; prints answers a second, the p50 and p99 of an answer, and the
# program's CPU time and peak memory. No bound on the figures: it fails only
# when a run does not complete.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/setup.sh"

cmake --build "$EXAMFORGE_BUILD_DIR" --target examhall served_test_writer
python3 "$EXAMFORGE_ROOT/hall/bench/serve_load_bench.py" \
    "$(examforge_program_path examhall)" "$(examforge_program_path served_test_writer)" 300 40
