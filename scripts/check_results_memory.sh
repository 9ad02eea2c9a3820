#!/usr/bin/env bash
# Measures the peak memory of `kvt results` over 10,000 attempts of a
# 100-question test (GNU time) and fails above 30 MB: the report keeps sums
# per question and, of each finished attempt, its score and a byte a
# question (for the upper and lower groups), not the attempts.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/setup.sh"

limit_kb=$((30 * 1024))
out="$EXAMFORGE_BUILD_DIR/results-memory"
rm -rf "$out"
mkdir -p "$out"

cmake --build "$EXAMFORGE_BUILD_DIR" --target kvt report_sample_writer
test="$("$(examforge_program_path report_sample_writer)" 100 10000 "$out")"
kvt="$(examforge_program_path kvt)"

# A home of its own, so that only the sample's attempts are read.
HOME="$out" XDG_DATA_HOME="$out/data" /usr/bin/time -v "$kvt" results "$test" \
    >"$out/report.txt" 2>"$out/time.txt"
peak_kb="$(awk -F': ' '/Maximum resident set size/ { print $2 }' "$out/time.txt")"
finished="$(awk '/^Завершённых попыток/ { print $NF }' "$out/report.txt")"
if [[ -z "$peak_kb" || -z "$finished" ]]; then
    echo "check_results_memory: no report or no measurement; see $out" >&2
    exit 1
fi
echo "check_results_memory: 10000 attempts ($finished finished), peak ${peak_kb} kB (limit ${limit_kb} kB)"
if ((peak_kb >= limit_kb)); then
    echo "check_results_memory: kvt results used too much memory" >&2
    exit 1
fi
