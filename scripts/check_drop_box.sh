#!/usr/bin/env bash
# Checks the lab's drop box for real: the teacher prepares the test's results
# folder with the hall's "Подготовить папку результатов…" (the hall's probe),
# which makes it of mode 1733, the teacher's, and refuses a test folder that
# others may write; two candidates, each a user of their own, write an
# attempt into it with the journal. Neither candidate can list the folder,
# nor change, rename or delete the other's attempt; the teacher reads both.
# Needs root (useradd, runuser); the users are made if missing and removed at
# the end.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/setup.sh"

if [[ "$(id -u)" -ne 0 ]]; then
    echo "check_drop_box: needs root, to make the users of the check" >&2
    exit 1
fi

# Names of this run's own, so that two checks on one machine never share
# (and remove) each other's users.
run=$(printf %04x $(($$ % 65536)))
teacher=examforge-drop-t$run
candidates=("examforge-drop-a$run" "examforge-drop-b$run")

cmake --build "$EXAMFORGE_BUILD_DIR" --target journal_drop_box_probe hall_drop_box_probe
work="$(mktemp -d)"
made_users=()
cleanup() {
    local user
    for user in "${made_users[@]}"; do userdel "$user" 2>/dev/null || true; done
    rm -rf "$work"
}
trap cleanup EXIT

# The full name is the first field of the user database's comment.
for user in "$teacher" "${candidates[@]}"; do
    if ! id -u "$user" >/dev/null 2>&1; then
        useradd --no-create-home --shell /usr/sbin/nologin --comment "Ученик $user,кабинет 7" "$user"
        made_users+=("$user")
    fi
done

# Everything the users run or read lies in the work folder: the probes, the
# test, and a home of their own for each (where an attempt would go if the
# drop box failed). The lab folder is the teacher's.
chmod 755 "$work"
probe="$work/journal_drop_box_probe"
hall="$work/hall_drop_box_probe"
cp "$(examforge_program_path journal_drop_box_probe)" "$probe"
cp "$(examforge_program_path hall_drop_box_probe)" "$hall"
chmod 755 "$probe" "$hall"
mkdir -p "$work/lab"
chown "$teacher:" "$work/lab"
chmod 755 "$work/lab"
test="$work/lab/Физика 9А.kvt"
printf '+L%%\\%%]%%^%%_%%-%%\r\n' >"$test"
chown "$teacher:" "$test"
chmod 644 "$test"
box="$work/lab/Физика 9А.results"

as() {
    local user="$1"
    shift
    mkdir -p "$work/home/$user"
    chown "$user:" "$work/home/$user"
    runuser -u "$user" -- env HOME="$work/home/$user" XDG_DATA_HOME="$work/home/$user/data" "$@"
}

fail() {
    echo "check_drop_box: FAILED: $*" >&2
    exit 1
}

# A lab folder that candidates may write is refused, and nothing made there.
chmod 777 "$work/lab"
if said="$(as "$teacher" "$hall" "$test")"; then
    fail "the hall prepared a drop box beside a test that candidates may replace: $said"
fi
[[ "$said" == "Папка результатов не подготовлена."* ]] || fail "the hall refuses with: $said"
[[ ! -e "$box" ]] || fail "a refused preparation left $box"
chmod 755 "$work/lab"

said="$(as "$teacher" "$hall" "$test")" || fail "the teacher cannot prepare the drop box: $said"
[[ "$(stat -c '%a %U' "$box")" == "1733 $teacher" ]] ||
    fail "the hall made $box $(stat -c '%a %U' "$box"), not 1733 $teacher's"
[[ "$said" == *"1733"* && "$said" == *"$box"* ]] || fail "the hall says of the drop box: $said"

files=()
for user in "${candidates[@]}"; do
    file="$(as "$user" "$probe" write "$test")" || fail "$user cannot write an attempt"
    [[ "$(dirname "$file")" == "$box" ]] || fail "$user's attempt went to $file, not into the drop box"
    [[ "$(stat -c %U "$file")" == "$user" ]] || fail "$file is not $user's"
    files+=("$file")
done
[[ -z "$(find "$work/home" -name '*.jsonl')" ]] || fail "an attempt went to a data folder"

first="${candidates[0]}"
second="${candidates[1]}"
for user in "${candidates[@]}"; do
    if as "$user" ls "$box" >/dev/null 2>&1; then fail "$user can list the drop box"; fi
    # The journal's reader, as a candidate, finds nothing either.
    [[ -z "$(as "$user" "$probe" read "$box")" ]] || fail "$user reads attempts in the drop box"
done
# shellcheck disable=SC2016  # $1 is the inner shell's, the file's name
if as "$second" sh -c 'printf x >>"$1"' sh "${files[0]}" 2>/dev/null; then
    fail "$second can change $first's attempt"
fi
if as "$second" rm -f "${files[0]}" 2>/dev/null || [[ ! -f "${files[0]}" ]]; then
    fail "$second can delete $first's attempt"
fi
if as "$second" mv "${files[0]}" "$box/taken.jsonl" 2>/dev/null; then
    fail "$second can rename $first's attempt"
fi

read_by_teacher="$(as "$teacher" "$probe" read "$box")"
expected="$(printf 'attempt %s %s 3 Ученик %s\n' "$first" "$first" "$first" \
    "$second" "$second" "$second" | sort)"
[[ "$(sort <<<"$read_by_teacher")" == "$expected" ]] ||
    fail "the teacher reads, instead of both attempts whole: $read_by_teacher"
# Prepared again, the drop box with its attempts is kept as it is.
said="$(as "$teacher" "$hall" "$test")" || fail "the teacher cannot prepare the drop box again: $said"
[[ "$(stat -c %a "$box")" == 1733 && "$(sort <<<"$(as "$teacher" "$probe" read "$box")")" == "$expected" ]] ||
    fail "preparing the drop box again changed it"
echo "check_drop_box: the hall prepares the drop box; candidates add attempts they cannot list, change or delete; the teacher reads both"
