#!/usr/bin/env bash
# Opens a test file from the desktop's side, as a double-click does, on the
# installed files: installs build/ into a folder of its own (DESTDIR), builds
# the MIME and menu-entry databases there and points the desktop at that
# folder alone. Then, under Xvfb:
#   - xdg-mime names the test-file type of a *.kvt and the runner as its
#     default, gio offers the editor and the hall beside it;
#   - gio open and xdg-open of a test each start the installed runner with
#     the test's first question on screen (told by a toolkit plugin inside
#     it, and pictured);
#   - gio launch of the editor's entry with the test, as "Открыть с помощью"
#     does, starts the installed editor with the question loaded for editing,
#     run as root, and no staging file appears beside the installed programs;
#     the hall's entry likewise starts the installed hall with the test's
#     questions listed.
# The pictures stay in build/desktop-open/ for a person to look at.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
source scripts/setup.sh

if [[ ! -f "$EXAMFORGE_BUILD_DIR/CMakeCache.txt" ]]; then
    examforge_configure "$EXAMFORGE_BUILD_DIR" -DEXAMFORGE_BUILD_TESTS=ON -DEXAMFORGE_BUILD_PROGRAMS=ON
fi
examforge_build "$EXAMFORGE_BUILD_DIR"
probe_plugin="$(find "$EXAMFORGE_BUILD_DIR" -name libexamforgeprobe.so -print -quit)"
[[ -n "$probe_plugin" ]] || { echo "check_desktop_open: no window probe in $EXAMFORGE_BUILD_DIR" >&2; exit 1; }

pictures="$EXAMFORGE_BUILD_DIR/desktop-open"
rm -rf "$pictures"
mkdir -p "$pictures"
work="$(mktemp -d)"
started=()
cleanup() {
    local pid
    for pid in "${started[@]}"; do kill "$pid" 2>/dev/null || true; done
    rm -rf "$work"
}
trap cleanup EXIT

failures=0
fail() {
    echo "check_desktop_open: $*" >&2
    failures=$((failures + 1))
}

echo "check_desktop_open: installing into $work/root"
root="$work/root"
DESTDIR="$root" cmake --install "$EXAMFORGE_BUILD_DIR" --prefix /usr >"$work/install.log"
data="$root/usr/share"

# The desktop sees the installed folder alone: no settings of the user's or
# the system's own may choose for it.
mkdir -p "$work/home" "$work/config-dirs" "$work/runtime" "$work/plugins/generic"
chmod 700 "$work/runtime"
cp "$probe_plugin" "$work/plugins/generic/"
export HOME="$work/home"
export XDG_DATA_DIRS="$data"
export XDG_DATA_HOME="$work/home/.local/share"
export XDG_CONFIG_HOME="$work/home/.config"
export XDG_CONFIG_DIRS="$work/config-dirs"
export XDG_RUNTIME_DIR="$work/runtime"
export PATH="$root/usr/bin:$PATH"
unset XDG_CURRENT_DESKTOP DESKTOP_SESSION QT_QPA_PLATFORM WAYLAND_DISPLAY
export QT_PLUGIN_PATH="$work/plugins"
export QT_QPA_GENERIC_PLUGINS=examforgeprobe
update-mime-database "$data/mime"
update-desktop-database "$data/applications"

# A test of two questions, made by the installed kvt.
test_file="$work/Физика.kvt"
printf '%s\n' 'question;answer1;answer2;answer3;answer4;correct;mode' \
    'Единица силы?;Ньютон;Джоуль;Ватт;Паскаль;1;0' \
    'Какие величины векторные?;скорость;масса;сила;время;1 3;1' >"$work/вопросы.csv"
kvt import csv "$work/вопросы.csv" -o "$test_file"

echo "check_desktop_open: the desktop's view of the type"
type="$(xdg-mime query filetype "$test_file")"
echo "  xdg-mime query filetype: $type"
[[ "$type" == application/x-examforge-test ]] || fail "a test file is of type $type"
default="$(xdg-mime query default application/x-examforge-test)"
echo "  xdg-mime query default: $default"
[[ "$default" == org.examforge.Runner.desktop ]] || fail "the default is $default, not the runner"
gio mime application/x-examforge-test | sed 's/^/  gio mime: /'
recommended="$(gio mime application/x-examforge-test | sed -n '/^Recommended/,$p')"
grep -q 'org.examforge.Editor.desktop' <<<"$recommended" || fail "the editor is not offered"
grep -q 'org.examforge.Hall.desktop' <<<"$recommended" || fail "the hall is not offered"

display=":$((90 + RANDOM % 100))"
Xvfb "$display" -screen 0 1024x768x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
started+=("$!")
export DISPLAY="$display"
for _ in $(seq 100); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done
xdpyinfo >/dev/null 2>&1 || { echo "check_desktop_open: Xvfb did not start" >&2; exit 1; }

# waits for the probe of the program just started; prints its report
probed() {
    local report="$1"
    for _ in $(seq 300); do
        [[ -s "$report" ]] && { cat "$report"; return 0; }
        sleep 0.1
    done
    return 1
}

# What the windows show of the test's first question, as the probe reports
# it joined by "|": the question and its answers, or the hall's row of it.
question_shown="Единица силы?|Ньютон|Джоуль|Ватт|Паскаль"
hall_shown="1|Единица силы?|один|1"

# check_window REPORT NAME OBJECT CAPTION DESKTOP_FILE WM_CLASS PICTURE SHOWN [keep]
# checks the report and the window of the program just started, takes a
# picture of the screen and ends the program, unless asked to keep it.
check_window() {
    local report="$1" name="$2" object="$3" caption="$4" desktop_file="$5" wm_class="$6"
    local picture="$7" expected="$8" keep="${9:-}" lines pid window shown
    if ! probed "$report" >/dev/null; then
        fail "the $name showed no question"
        return
    fi
    mapfile -t lines <"$report"
    pid="${lines[0]}"
    started+=("$pid")
    echo "  process $pid ($(tr '\0' ' ' <"/proc/$pid/cmdline" 2>/dev/null || true))"
    echo "  window ${lines[1]} «${lines[2]}», desktop file ${lines[3]}"
    shown="$(IFS='|'; echo "${lines[*]:4}")"
    echo "  shows «$shown»"
    [[ "$(readlink "/proc/$pid/exe")" == "$root/usr/bin/"* ]] || fail "the $name is not the installed one"
    [[ "${lines[1]}" == "$object" && "${lines[2]}" == "$caption" ]] || fail "the $name's window is ${lines[1]} «${lines[2]}»"
    [[ "${lines[3]}" == "$desktop_file" ]] || fail "the $name's desktop file name is ${lines[3]}"
    [[ "$shown" == "$expected" ]] || fail "the $name does not show the test's first question"
    window="$(xdotool_free_search "$pid")"
    if [[ -n "$window" ]]; then
        local class
        class="$(xprop -id "$window" WM_CLASS | sed 's/.*= //')"
        echo "  WM_CLASS $class"
        [[ "$class" == *"\"$wm_class\"" ]] || fail "the $name's window class is $class, its entry says $wm_class"
    else
        fail "no window of the $name's process $pid"
    fi
    import -window root "$picture"
    echo "  picture: $picture"
    [[ -n "$keep" ]] || end_process "$pid"
}

# Ends a program that the desktop started (so not a child of this script).
end_process() {
    kill "$1" 2>/dev/null || return 0
    for _ in $(seq 100); do [[ -e "/proc/$1" ]] || return 0; sleep 0.1; done
    kill -KILL "$1" 2>/dev/null || true
}

# The top-level window of a process, by its _NET_WM_PID.
xdotool_free_search() {
    local id
    for id in $(xwininfo -root -children | sed -n 's/^ *\(0x[0-9a-f]*\) .*/\1/p'); do
        if [[ "$(xprop -id "$id" _NET_WM_PID 2>/dev/null | sed 's/.*= //')" == "$1" ]] &&
            xwininfo -id "$id" | grep -q 'Map State: IsViewable'; then
            echo "$id"
            return
        fi
    done
}

echo "check_desktop_open: gio open $(basename "$test_file")"
export EXAMFORGE_PROBE_OUTPUT="$work/runner.report"
gio open "$test_file"
check_window "$EXAMFORGE_PROBE_OUTPUT" runner Form1 "Тест" org.examforge.Runner examdesk "$pictures/runner.png" \
    "$question_shown"

echo "check_desktop_open: xdg-open $(basename "$test_file")"
export EXAMFORGE_PROBE_OUTPUT="$work/runner-xdg-open.report"
# Without a desktop of its own, xdg-open runs the program itself and waits.
xdg-open "$test_file" >"$work/xdg-open.log" 2>&1 &
xdg_open="$!"
check_window "$EXAMFORGE_PROBE_OUTPUT" runner Form1 "Тест" org.examforge.Runner examdesk "$pictures/runner-xdg-open.png" \
    "$question_shown"
wait "$xdg_open" || true  # ends with the runner, which was ended

echo "check_desktop_open: the editor's entry with $(basename "$test_file"), as from \"Открыть с помощью\""
export EXAMFORGE_PROBE_OUTPUT="$work/editor.report"
gio launch "$data/applications/org.examforge.Editor.desktop" "$test_file"
check_window "$EXAMFORGE_PROBE_OUTPUT" editor Form2 "Создание вопроса" org.examforge.Editor examforge "$pictures/editor.png" \
    "$question_shown" keep
# The editor takes its staging file once its window is painted.
staging=""
for _ in $(seq 100); do
    staging="$(find "$XDG_DATA_HOME/examforge" -name 'ASD*.txt' 2>/dev/null | head -n1)"
    [[ -n "$staging" ]] && break
    sleep 0.1
done
echo "  staging file: ${staging:-none}"
[[ -n "$staging" ]] || fail "the installed editor keeps no staging file in the user's data folder"
leftovers="$(find "$root" -name 'ASD*')"
[[ -z "$leftovers" ]] || fail "a staging file appeared among the installed files: $leftovers"
end_process "${started[-1]}"

echo "check_desktop_open: the hall's entry with $(basename "$test_file"), as from \"Открыть с помощью\""
export EXAMFORGE_PROBE_OUTPUT="$work/hall.report"
gio launch "$data/applications/org.examforge.Hall.desktop" "$test_file"
check_window "$EXAMFORGE_PROBE_OUTPUT" hall hallWindow "$(basename "$test_file") — Результаты тестирования" \
    org.examforge.Hall examhall "$pictures/hall.png" "$hall_shown"

if ((failures > 0)); then
    echo "check_desktop_open: $failures check(s) failed" >&2
    exit 1
fi
echo "check_desktop_open: all checks passed"
