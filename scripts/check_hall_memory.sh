#!/usr/bin/env bash
# Measures the peak memory (GNU time) of examhall opening 10,000 attempts of
# a 40-question test offscreen until they are all shown, and of kvt results
# on the same folder, each beside the same over one attempt. The aim is that
# what 10,000 attempts add to the window passes what they add to kvt results
# by no more than the table of them the window shows (about 5 MB); today it
# also holds the attempt files parsed between readings (up to
# hall::AttemptsReader::HeldBytes, 8 MiB of files) and some 15 MB more (the
# reader's record of each file, the readings handed over while the first one
# goes on), which the check bounds so that it does not grow.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/setup.sh"

table_kb=$((6 * 1024))
held_kb=$((8 * 1024))
beside_kb=$((20 * 1024))
out="$EXAMFORGE_BUILD_DIR/hall-memory"
rm -rf "$out"
mkdir -p "$out/one" "$out/many"

cmake --build "$EXAMFORGE_BUILD_DIR" --target kvt examhall_open_probe report_sample_writer
writer="$(examforge_program_path report_sample_writer)"
kvt="$(examforge_program_path kvt)"
probe="$(examforge_program_path examhall_open_probe)"
one="$("$writer" 40 1 "$out/one")"
many="$("$writer" 40 10000 "$out/many")"

# The peak in kB of a command, run with a home of its own, so that only the
# sample's attempts are read.
peak() {
    local name="$1"
    shift
    HOME="$out" XDG_DATA_HOME="$out/data" QT_QPA_PLATFORM=offscreen \
        /usr/bin/time -v "$@" >"$out/$name.txt" 2>"$out/$name-time.txt"
    awk -F': ' '/Maximum resident set size/ { print $2 }' "$out/$name-time.txt"
}

kvt_one="$(peak kvt-one "$kvt" results "$one")"
kvt_many="$(peak kvt-many "$kvt" results "$many")"
hall_one="$(peak hall-one "$probe" "$one" 1)"
hall_many="$(peak hall-many "$probe" "$many" 10000)"
echo "check_hall_memory: kvt results ${kvt_one} kB over 1 attempt, ${kvt_many} kB over 10000"
echo "check_hall_memory: examhall ${hall_one} kB over 1 attempt, ${hall_many} kB over 10000 ($(cat "$out/hall-many.txt"))"
kvt_added=$((kvt_many - kvt_one))
hall_added=$((hall_many - hall_one))
echo "check_hall_memory: 10000 attempts add ${hall_added} kB to examhall, ${kvt_added} kB to kvt results (table ${table_kb} kB)"
if ((hall_added > kvt_added + table_kb)); then
    echo "check_hall_memory: examhall keeps $((hall_added - kvt_added - table_kb)) kB more than the attempts' table (not yet the aim)"
fi
if ((hall_added > kvt_added + table_kb + held_kb + beside_kb)); then
    echo "check_hall_memory: examhall keeps more of the attempts than their table, the files it holds and ${beside_kb} kB" >&2
    exit 1
fi
