#!/usr/bin/env bash
# Measures the peak memory of `kvt results` over 10,000 attempts of a
# 100-question test (GNU time) and fails above 30 MB; with --large, over
# 100,000 too, above 60 MiB (writing that sample takes minutes, and 1.5 GB of
# disk while it lasts). The report keeps sums per question, one row per
# attempt and, of each finished attempt, its score and a byte a question (for
# the upper and lower groups), not the attempts; the journal's reader one
# small record per file.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/setup.sh"

cmake --build "$EXAMFORGE_BUILD_DIR" --target kvt report_sample_writer
writer="$(examforge_program_path report_sample_writer)"
kvt="$(examforge_program_path kvt)"

# check ATTEMPTS LIMIT_KB
check() {
    local attempts="$1" limit_kb="$2"
    local out="$EXAMFORGE_BUILD_DIR/results-memory-$attempts"
    rm -rf "$out"
    mkdir -p "$out"
    local test
    test="$("$writer" 100 "$attempts" "$out")"
    # A home of its own, so that only the sample's attempts are read.
    HOME="$out" XDG_DATA_HOME="$out/data" /usr/bin/time -v "$kvt" results "$test" \
        >"$out/report.txt" 2>"$out/time.txt"
    local peak_kb finished
    peak_kb="$(awk -F': ' '/Maximum resident set size/ { print $2 }' "$out/time.txt")"
    finished="$(awk '/^Завершённых попыток/ { print $NF }' "$out/report.txt")"
    # The sample's files take some 15 kB an attempt.
    rm -rf "${test%.kvt}.results"
    if [[ -z "$peak_kb" || -z "$finished" ]]; then
        echo "check_results_memory: no report or no measurement; see $out" >&2
        exit 1
    fi
    echo "check_results_memory: $attempts attempts ($finished finished), peak ${peak_kb} kB (limit ${limit_kb} kB)"
    if ((peak_kb >= limit_kb)); then
        echo "check_results_memory: kvt results used too much memory" >&2
        exit 1
    fi
}

check 10000 $((30 * 1024))
if [[ "${1:-}" == --large ]]; then
    check 100000 $((60 * 1024))
fi
