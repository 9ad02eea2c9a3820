#!/usr/bin/env bash
# Makes the Windows packages from build-windows/ (build.sh first): the
# portable zip, the programs (examforge_windows_programs) with every DLL,
# plugin and translation they load beside them, and the NSIS installer of
# the same files. Debian has no windeployqt: the DLLs are those that the
# programs import, the plugins are listed here, and the check below fails
# when a shipped file needs a DLL that is not in the package.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

build=$EXAMFORGE_WINDOWS_BUILD_DIR
qt=$(examforge_qt_prefix)
version=$(sed -n '1s/^examforge (\([^)]*\)).*/\1/p' "$EXAMFORGE_ROOT/packaging/changelog")
stage=$build/package/examforge
rm -rf "$build/package"
mkdir -p "$stage/translations"

for program in $(examforge_windows_programs); do
    install -m 755 "$build/$program.exe" "$stage/"
done
# The DLLs of Qt and of the MinGW runtime that a shipped file imports, and
# theirs in turn.
ship_imports() {
    local dll
    for dll in $("$MINGW_TRIPLE-objdump" -p "$1" | sed -n 's/^\s*DLL Name: //p'); do
        [[ -e $stage/$dll || ! -e $qt/bin/$dll ]] && continue
        install -m 644 "$qt/bin/$dll" "$stage/"
        ship_imports "$stage/$dll"
    done
}
for program in "$stage"/*.exe; do ship_imports "$program"; done
# The plugins that Qt loads for a module that the programs use: the platform
# and the style for widgets, the SQLite driver for SQL. (Printing is built
# into Qt6PrintSupport on Windows; TLS and network information plugins are
# left out while no program needs HTTPS or QNetworkInformation.)
plugin() {
    [[ -e $stage/$1 ]] || return 0
    mkdir -p "$stage/$(dirname "$2")"
    install -m 644 "$qt/plugins/$2" "$stage/$2"
    ship_imports "$stage/$2"
}
plugin Qt6Gui.dll platforms/qwindows.dll
plugin Qt6Widgets.dll styles/qwindowsvistastyle.dll
plugin Qt6Sql.dll sqldrivers/qsqlite.dll
install -m 644 /usr/share/qt6/translations/qtbase_ru.qm "$stage/translations/"
"$MINGW_TRIPLE-strip" --strip-unneeded "$stage"/*.exe
# Qt looks for its plugins and translations from the programs' folder.
printf '[Paths]\r\nPrefix = .\r\nPlugins = .\r\nTranslations = translations\r\n' >"$stage/qt.conf"
sed 's/$/\r/' "$EXAMFORGE_ROOT/LICENSE" >"$stage/LICENSE.txt"

# The icons of the Start menu and of the test files.
icons=$EXAMFORGE_ROOT/packaging/icons/hicolor
ico() { convert "${@:2}" "$stage/$1.ico"; }
ico examforge "$icons"/{16x16,32x32,48x48,256x256}/apps/org.examforge.Editor.png
ico examdesk "$icons"/{16x16,32x32,48x48,256x256}/apps/org.examforge.Runner.png
ico examhall "$icons"/{16x16,32x32,48x48,256x256}/apps/org.examforge.Hall.png
ico kvt-file "$icons"/{16x16,32x32,48x48,256x256}/mimetypes/application-x-examforge-test.png

# Every DLL that a shipped file imports is shipped or is part of Windows.
for file in "$stage"/*.exe "$stage"/*.dll "$stage"/*/*.dll; do
    for dll in $("$MINGW_TRIPLE-objdump" -p "$file" | sed -n 's/^\s*DLL Name: //p'); do
        [[ -e $stage/$dll ]] && continue
        if [[ -e $qt/bin/$dll ]] || find "/usr/$MINGW_TRIPLE" /usr/lib/gcc/"$MINGW_TRIPLE" \
            -iname "$dll" -print -quit | grep -q .; then
            echo "package: $(basename "$file") needs $dll, which is not in the package" >&2
            exit 1
        fi
    done
done

# What the uninstaller deletes: the files of the package and then its
# folders, the deepest first, so that a file a user saved among them stays.
installed=$build/package/installed.nsh
(
    cd "$stage"
    # shellcheck disable=SC2016  # $INSTDIR is the installer's, written as it stands
    find . -type f | sort | sed 's|^\./||; s|/|\\|g; s|.*|Delete "$INSTDIR\\&"|'
    # shellcheck disable=SC2016  # as above
    find . -mindepth 1 -type d | sort -r | sed 's|^\./||; s|/|\\|g; s|.*|RMDir "$INSTDIR\\&"|'
) >"$installed"

zip_file=$build/examforge-$version-windows-x64.zip
rm -f "$zip_file"
(cd "$build/package" && zip -qr -X "$zip_file" examforge)
makensis -V2 -DVERSION="$version" -DSTAGE="$stage" -DINSTALLED="$installed" \
    -DOUTFILE="$build/examforge-$version-setup.exe" "$EXAMFORGE_WINDOWS_SCRIPTS/installer.nsi"
ls -l "$zip_file" "$build/examforge-$version-setup.exe"
