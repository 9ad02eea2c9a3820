#!/usr/bin/env bash
# Checks the Windows packages under Wine on a virtual display (package.sh
# first): each program starts from the unpacked zip; the silent install puts
# the files, the Start-menu entries and the registry keys in place; the
# installed runner opens a test through the file type, the installed hall
# one as its verb "Результаты" does; the silent uninstall
# takes all of it away but a file a user saved among the programs; Wine's
# menu builder writes nothing into the user's home meanwhile. Screenshots go
# to build-windows/screenshots/.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

build=$EXAMFORGE_WINDOWS_BUILD_DIR
version=$(sed -n '1s/^examforge (\([^)]*\)).*/\1/p' "$EXAMFORGE_ROOT/packaging/changelog")
shots=$build/screenshots
work=$(mktemp -d)
mkdir -p "$shots"
export WINEPREFIX=$work/prefix WINEDEBUG=-all
# Where Wine's menu builder would write menu entries, icons and file types.
export XDG_DATA_HOME=$work/home/data XDG_CONFIG_HOME=$work/home/config
mkdir -p "$XDG_DATA_HOME" "$XDG_CONFIG_HOME"

fail() { echo "check-package: $*" >&2; exit 1; }

examforge_wine_display_until_exit "$work"
"$EXAMFORGE_WINDOWS_SCRIPTS/wine-prefix.sh" "$WINEPREFIX"

# Waits for a window of this title to appear and shows it in a screenshot.
expect_window() {
    local title=$1 shot=$2
    xdotool search --sync --onlyvisible --name "^$title\$" >/dev/null &
    local search=$!
    local waited=0
    while kill -0 "$search" 2>/dev/null; do
        ((waited++ < 120)) || { kill "$search"; fail "no window \"$title\" in 120 s"; }
        sleep 1
    done
    sleep 2  # its first painting
    import -window root "$shots/$shot.png"
}

# Ends every program of the prefix, as a user logging off.
end_programs() {
    "$WINESERVER" -k || true
    "$WINESERVER" -w || true
}

# The portable zip, unpacked into a folder with Cyrillic letters.
unzip -q "$build/examforge-$version-windows-x64.zip" -d "$work/prefix/drive_c/Программы"
portable='C:\Программы\examforge'
"$WINE" "$portable\\examforge.exe" &
expect_window "Создание вопроса" zip-examforge
end_programs
"$WINE" "$portable\\examdesk.exe" &
expect_window "Тест" zip-examdesk
end_programs
"$WINE" "$portable\\examhall.exe" &
expect_window "Результаты тестирования" zip-examhall
end_programs
# kvt from the zip makes the test of the checks, in a folder with Cyrillic letters.
tests="$WINEPREFIX/drive_c/users/Public/Тесты"
mkdir -p "$tests"
printf '%s\r\n' 'question;answer1;answer2;answer3;answer4;correct;mode' \
    'Единица силы?;Ньютон;Джоуль;Ватт;Паскаль;1;0' \
    'Какие величины векторные?;скорость;масса;сила;время;1 3;1' >"$tests/вопросы.csv"
"$WINE" "$portable\\kvt.exe" import csv 'C:\users\Public\Тесты\вопросы.csv' \
    -o 'C:\users\Public\Тесты\физика.kvt' || fail "kvt.exe from the zip imports no CSV"
shown=$("$WINE" "$portable\\kvt.exe" show 'C:\users\Public\Тесты\физика.kvt' | tr -d '\r')
[[ $shown == "1. Единица силы?"* ]] || fail "kvt.exe from the zip shows no test: $shown"

# The installer, silent, per machine. What it wrote to the registry is in
# the prefix's files once the wine server has saved it and ended.
"$WINE" "$build/examforge-$version-setup.exe" /S || fail "the installer ended with status $?"
"$WINESERVER" -w
grep -qF '[Software\\Classes\\examforge.Test]' "$WINEPREFIX/system.reg" ||
    fail "the installer wrote no test-file type to the registry"
installed="$WINEPREFIX/drive_c/Program Files/examforge"
menu="$WINEPREFIX/drive_c/ProgramData/Microsoft/Windows/Start Menu/Programs"
for file in examforge.exe examdesk.exe examhall.exe kvt.exe uninstall.exe Qt6Widgets.dll qt.conf \
    examforge.ico examdesk.ico examhall.ico kvt-file.ico platforms/qwindows.dll \
    translations/qtbase_ru.qm; do
    [[ -f $installed/$file ]] || fail "not installed: $file"
done
# Each entry, named after its program, starts that program with its icon:
# the shortcut keeps both paths, as UTF-16 or as 8-bit text.
for entry in "Редактор тестов examforge" "Тестирование examdesk" "Результаты examhall"; do
    [[ -f $menu/$entry.lnk ]] || fail "no Start-menu entry $entry"
    paths=$( (strings -a -el "$menu/$entry.lnk" && strings -a "$menu/$entry.lnk") | tr -d '\r')
    for file in "${entry##* }.exe" "${entry##* }.ico"; do
        grep -qiF "examforge\\$file" <<<"$paths" || fail "the entry $entry names no $file"
    done
done
# A key with its values and subkeys, as text: reg export writes UTF-16, where
# reg query would print Russian values in the console's code page. A key
# that is not there fails, with what reg said on its standard error.
key_text() {
    rm -f "$WINEPREFIX/drive_c/key.reg"
    "$WINE" reg export "$1" 'C:\key.reg' /y >/dev/null || return 1
    iconv -f UTF-16 -t UTF-8 "$WINEPREFIX/drive_c/key.reg" | tr -d '\r'
}
classes=$(key_text 'HKLM\Software\Classes\examforge.Test') || fail "no test-file type"
expect_in_key() { [[ $classes == *"$1"* ]] || fail "the test-file type lacks $1"; }
expect_in_key '@="Файл тестирования"'
expect_in_key '[HKEY_LOCAL_MACHINE\Software\Classes\examforge.Test\shell\edit]
@="Изменить"'
expect_in_key '[HKEY_LOCAL_MACHINE\Software\Classes\examforge.Test\shell\open\command]
@="\"C:\\Program Files\\examforge\\examdesk.exe\" \"%1\""'
expect_in_key '[HKEY_LOCAL_MACHINE\Software\Classes\examforge.Test\shell\edit\command]
@="\"C:\\Program Files\\examforge\\examforge.exe\" \"%1\""'
expect_in_key '[HKEY_LOCAL_MACHINE\Software\Classes\examforge.Test\shell\results]
@="Результаты"'
expect_in_key '[HKEY_LOCAL_MACHINE\Software\Classes\examforge.Test\shell\results\command]
@="\"C:\\Program Files\\examforge\\examhall.exe\" \"%1\""'
expect_in_key '[HKEY_LOCAL_MACHINE\Software\Classes\examforge.Test\DefaultIcon]
@="C:\\Program Files\\examforge\\kvt-file.ico"'
key_text 'HKLM\Software\Classes\.kvt' | grep -qF '@="examforge.Test"' || fail "no .kvt type"
key_text 'HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\examforge' |
    grep -qF 'uninstall.exe' || fail "no uninstall entry"

# The installed editor keeps its staging file in the user's data folder
# (%LOCALAPPDATA%), none beside itself in Program Files.
"$WINE" "C:\\Program Files\\examforge\\examforge.exe" &
expect_window "Создание вопроса" installed-examforge
[[ ! -e $installed/ASD.txt ]] || fail "the installed editor keeps ASD.txt in Program Files"
find "$WINEPREFIX/drive_c/users" -path '*/AppData/Local/*' -name 'ASD-*.txt' | grep -q . ||
    fail "the installed editor keeps no staging file in the user's data folder"
end_programs

# A double click on a test: the shell starts the installed runner on it.
"$WINE" start 'C:\users\Public\Тесты\физика.kvt'
expect_window "Тест" installed-examdesk-opened
end_programs
# "Результаты" on a test runs its command (checked above): the installed
# hall opens the test.
"$WINE" "C:\\Program Files\\examforge\\examhall.exe" 'C:\users\Public\Тесты\физика.kvt' &
expect_window "физика.kvt — Результаты тестирования" installed-examhall-results
end_programs

# A test that a user saved among the programs, and the settings that Qt's
# file dialog keeps for the user (its last folder), as the programs leave it.
cp "$tests/физика.kvt" "$installed/мой тест.kvt"
"$WINE" reg add 'HKCU\Software\QtProject\OrganizationDefaults\FileDialog' /v lastVisited \
    /d 'file:///C:/users/Public/Тесты' /f >/dev/null
# The silent uninstall runs a copy of itself and ends at once: wait for it.
"$WINE" "C:\\Program Files\\examforge\\uninstall.exe" /S
"$WINESERVER" -w
left=$(cd "$installed" && find . -mindepth 1)
[[ $left == "./мой тест.kvt" ]] || fail "the uninstaller left or deleted: $left"
rm "$installed/мой тест.kvt"
rmdir "$installed"
for entry in "Редактор тестов examforge" "Тестирование examdesk" "Результаты examhall"; do
    [[ ! -e $menu/$entry.lnk ]] || fail "Start-menu entry left: $entry"
done
for key in 'HKLM\Software\Classes\.kvt' 'HKLM\Software\Classes\examforge.Test' \
    'HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\examforge' \
    'HKCU\Software\QtProject'; do
    if key_text "$key" >/dev/null 2>&1; then fail "registry key left: $key"; fi
done
written=$(find "$XDG_DATA_HOME" "$XDG_CONFIG_HOME" -mindepth 1 | head -5)
[[ -z $written ]] || fail "Wine's menu builder wrote into the user's home: $written"
echo "check-package: the zip, the installer and the uninstaller work; screenshots in $shots"
