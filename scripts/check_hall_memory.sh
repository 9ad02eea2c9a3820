#!/usr/bin/env bash
# Measures the peak memory (GNU time) of examhall opening 10,000 attempts of
# a 40-question test offscreen until they are all shown, and of kvt results
# on the same folder, each beside the same over one attempt, and fails when
# what the attempts add to the window passes what they add to kvt results by
# more than the table of them that the window shows, the attempt files that
# the window keeps packed between readings so that a rescan parses only the
# files that changed (which kvt results, reading once, has no need of), and
# a slack for the allocator.
#
# The table is measured, not guessed: `examhall_open_probe TEST N tables`
# opens the test as the measured run does and, once the attempts are shown,
# empties the window's table of attempts and tells the heap that this lets
# go (glibc's bytes in use, mallinfo2): its cells and what the views keep a
# row. The texts the cells share with the analysis stay, as the analysis is
# what kvt results holds too.
#
# The files kept are measured too: `examhall_held_files_probe TEST` reads
# the test's folder once with the hall's reader and tells the heap the
# reader holds after it (some 120 bytes a file).
#
# The slack: the window reads on a thread of its own, and what the reading
# held for a while (the folder's listing, the headers of every file, the
# attempts joined) stays in the allocator's arenas as free room, which the
# peak counts though nothing holds it; kvt results, whose peak is its
# listing, has next to none. Over these 10,000 attempts the window's peak
# came to some 0.25 MB above kvt results', the table and the files kept,
# and each peak (the median of three runs) moved by some 0.2 MB from one run
# to the next: 1 MiB in all.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/setup.sh"

slack_kb=1024
out="$EXAMFORGE_BUILD_DIR/hall-memory"
rm -rf "$out"
mkdir -p "$out/one" "$out/many"

cmake --build "$EXAMFORGE_BUILD_DIR" --target kvt examhall_open_probe examhall_held_files_probe \
    report_sample_writer
writer="$(examforge_program_path report_sample_writer)"
kvt="$(examforge_program_path kvt)"
probe="$(examforge_program_path examhall_open_probe)"
held_probe="$(examforge_program_path examhall_held_files_probe)"
one="$("$writer" 40 1 "$out/one")"
many="$("$writer" 40 10000 "$out/many")"

# Runs a command with a home of its own, so that only the sample's attempts
# are read.
at_home() {
    HOME="$out" XDG_DATA_HOME="$out/data" QT_QPA_PLATFORM=offscreen "$@"
}

# The peak in kB of a command: the median of three runs, as each peak moves
# by a few hundred kB from one run to the next (the threads' timing).
peak() {
    local name="$1"
    shift
    local runs=()
    for _ in 1 2 3; do
        at_home /usr/bin/time -v "$@" >"$out/$name.txt" 2>"$out/$name-time.txt"
        runs+=("$(awk -F': ' '/Maximum resident set size/ { print $2 }' "$out/$name-time.txt")")
    done
    printf '%s\n' "${runs[@]}" | sort -n | sed -n 2p
}

kvt_one="$(peak kvt-one "$kvt" results "$one")"
kvt_many="$(peak kvt-many "$kvt" results "$many")"
hall_one="$(peak hall-one "$probe" "$one" 1)"
hall_many="$(peak hall-many "$probe" "$many" 10000)"
table_kb="$(at_home "$probe" "$many" 10000 tables 2>/dev/null)"
held_kb=$(($(at_home "$held_probe" "$many") - $(at_home "$held_probe" "$one")))
kvt_added=$((kvt_many - kvt_one))
hall_added=$((hall_many - hall_one))
allowed=$((kvt_added + table_kb + held_kb + slack_kb))
echo "check_hall_memory: kvt results ${kvt_one} kB over 1 attempt, ${kvt_many} kB over 10000"
echo "check_hall_memory: examhall ${hall_one} kB over 1 attempt, ${hall_many} kB over 10000 ($(cat "$out/hall-many.txt"))"
echo "check_hall_memory: 10000 attempts add ${hall_added} kB to examhall, ${kvt_added} kB to kvt results; the table of them takes ${table_kb} kB, the files kept packed ${held_kb} kB"
echo "check_hall_memory: examhall may add ${allowed} kB (kvt results' ${kvt_added} + table ${table_kb} + files kept ${held_kb} + slack ${slack_kb}); it adds $((hall_added - kvt_added - table_kb - held_kb)) kB beside them"
if ((hall_added > allowed)); then
    echo "check_hall_memory: examhall keeps $((hall_added - allowed)) kB more of the attempts than kvt results, their table, the files kept and the slack" >&2
    exit 1
fi
