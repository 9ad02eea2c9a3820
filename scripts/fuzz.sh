#!/usr/bin/env bash
# Builds the fuzzers in build-fuzz/ and runs them all at once, each for
# SECONDS on a copy of its corpus (what a fuzzer finds goes into that copy,
# never into the checked-in files). A crash, a sanitizer report or a broken
# invariant is saved as build-fuzz/findings/RUN-crash-... and fails the run.
# Usage: scripts/fuzz.sh SECONDS [RUNS]   (.ci/run gives 20; run it longer by
# hand). With RUNS a fuzzer stops after that many inputs, leaving the machine
# to the slower ones.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
source scripts/setup.sh

seconds="${1:?usage: scripts/fuzz.sh SECONDS [RUNS]}"
runs="${2:--1}"
build="$EXAMFORGE_ROOT/build-fuzz"
findings="$build/findings"
# The fuzzers of test files start from the same corpus: test files, whole
# and damaged.
corpus="testfile/fuzz/corpus testfile/damaged"

# Each run: its name, the fuzzer, its longest input, the folders of its
# corpus and, where it has one, the script that writes inputs too large to
# keep into the run's copy. Each line costs the sessions a whole question, so
# they take shorter inputs than the line reader and run many more of them.
# The line reader runs twice: on the corpus, and on lines of megabytes, each
# input a second or so under the sanitizers, so that those do not slow the
# first. The attempt reader starts from attempt files, the HTTP API's fuzzer
# from requests' bodies.
fuzzers=(
    "testfile_fuzzer:testfile/fuzz/testfile_fuzzer:4096:$corpus:"
    "testfile_fuzzer_long_lines:testfile/fuzz/testfile_fuzzer:4194304::testfile/fuzz/make_long_lines.py"
    "quiz_session_fuzzer:runner/fuzz/quiz_session_fuzzer:1024:$corpus:"
    "editor_session_fuzzer:editor/fuzz/editor_session_fuzzer:1024:$corpus:"
    "attempt_reader_fuzzer:journal/fuzz/attempt_reader_fuzzer:4096:journal/fuzz/corpus:"
    "http_api_fuzzer:lab/fuzz/http_api_fuzzer:20480:lab/fuzz/corpus:"
)

examforge_configure "$build" -DCMAKE_CXX_COMPILER=clang++ \
    -DEXAMFORGE_BUILD_TESTS=OFF -DEXAMFORGE_BUILD_PROGRAMS=OFF -DEXAMFORGE_BUILD_FUZZERS=ON
examforge_build "$build"

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
mkdir -p "$findings"

pids=()
names=()
for entry in "${fuzzers[@]}"; do
    IFS=: read -r name binary maxLength folders generator <<<"$entry"
    mkdir "$work/$name"
    for folder in $folders; do
        cp "$folder"/* "$work/$name"/
    done
    if [[ -n "$generator" ]]; then
        python3 "$generator" "$work/$name"
    fi
    "$build/$binary" -max_total_time="$seconds" -runs="$runs" -max_len="$maxLength" -print_final_stats=1 \
        -artifact_prefix="$findings/$name-" "$work/$name" >"$work/$name.log" 2>&1 &
    pids+=("$!")
    names+=("$name")
done

failed=0
for i in "${!pids[@]}"; do
    name="${names[$i]}"
    if ! wait "${pids[$i]}"; then
        failed=1
        echo "=== $name FAILED; its log:"
        tail -n 60 "$work/$name.log"
    fi
    cp "$work/$name.log" "$build/$name.log"
done

# One line for each fuzzer: inputs run, coverage (cov: edges, ft: features),
# speed and corpus size at the end.
for name in "${names[@]}"; do
    log="$build/$name.log"
    executed="$(sed -n 's/^stat::number_of_executed_units: *//p' "$log")"
    speed="$(sed -n 's/^stat::average_exec_per_sec: *//p' "$log")"
    last="$(grep -E '^#[0-9]+' "$log" | tail -n 1)"
    cov="$(sed -n 's/.* cov: \([0-9]*\).*/\1/p' <<<"$last")"
    ft="$(sed -n 's/.* ft: \([0-9]*\).*/\1/p' <<<"$last")"
    corpus="$(sed -n 's/.* corp: \([0-9]*\).*/\1/p' <<<"$last")"
    printf '%-28s runs %-10s cov %-6s ft %-7s exec/s %-7s corpus %s\n' \
        "$name" "${executed:-?}" "${cov:-?}" "${ft:-?}" "${speed:-?}" "${corpus:-?}"
done
exit "$failed"
