#!/usr/bin/env bash
# Checks what a teacher installs: builds the Debian package from build/,
# validates the menu entries and AppStream files that it holds, runs lintian
# on it and compares its contents with the list of files below.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
source scripts/setup.sh

# Every file of the package, below /usr; a new program adds its files here.
expected_files=(
    bin/examforge
    bin/examdesk
    bin/examhall
    bin/kvt
    share/man/man1/{examforge,examdesk,examhall,kvt}.1.gz
    share/applications/org.examforge.{Editor,Runner,Hall}.desktop
    share/applications/mimeapps.list
    share/metainfo/org.examforge.{Editor,Runner,Hall}.metainfo.xml
    share/icons/hicolor/{16x16,32x32,48x48,64x64,128x128,256x256}/apps/org.examforge.{Editor,Runner,Hall}.png
    share/icons/hicolor/scalable/apps/org.examforge.{Editor,Runner,Hall}.svg
    share/mime/packages/examforge.xml
    share/icons/hicolor/{16x16,32x32,48x48,64x64,128x128,256x256}/mimetypes/application-x-examforge-test.png
    share/icons/hicolor/scalable/mimetypes/application-x-examforge-test.svg
    share/doc/examforge/copyright
    share/doc/examforge/changelog.gz
)

failures=0
fail() {
    echo "check_package: $*" >&2
    failures=$((failures + 1))
}

# Runs a validator; any line it prints counts, since desktop-file-validate
# ends with success on some of its errors and appstreamcli on its warnings.
# Hints (I:, P:) and appstreamcli's summary line are not findings.
validate() {
    local output findings
    output="$("$@" 2>&1)" || fail "$* failed"
    findings="$(grep -v -e '^[IP]: ' -e '^ ' -e '^$' -e '^✔ Validation was successful' <<<"$output" || true)"
    [[ -n "$findings" ]] && fail "$* reports:"$'\n'"$findings"
    echo "  $(basename "${*: -1}"): ${output:-no findings}" | grep -v '^$' | sed '2,$s/^/    /'
}

if [[ ! -f "$EXAMFORGE_BUILD_DIR/CMakeCache.txt" ]]; then
    examforge_configure "$EXAMFORGE_BUILD_DIR" -DEXAMFORGE_BUILD_TESTS=ON -DEXAMFORGE_BUILD_PROGRAMS=ON
fi
examforge_build "$EXAMFORGE_BUILD_DIR"

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
echo "check_package: building the package"
cpack --config "$EXAMFORGE_BUILD_DIR/CPackConfig.cmake" -G DEB -B "$work" >"$work/cpack.log" 2>&1 ||
    { cat "$work/cpack.log" >&2; exit 1; }
packages=("$work"/examforge_*.deb)
[[ ${#packages[@]} -eq 1 && -f "${packages[0]}" ]] || { echo "check_package: no single package in $work" >&2; exit 1; }
package="${packages[0]}"
echo "check_package: $(basename "$package")"

echo "check_package: its files"
mapfile -t listed < <(dpkg-deb --contents "$package" | awk '$1 !~ /^d/ { print $6 }' | sed 's|^\./usr/||' | sort)
mapfile -t expected < <(printf '%s\n' "${expected_files[@]}" | sort)
missing="$(comm -13 <(printf '%s\n' "${listed[@]}") <(printf '%s\n' "${expected[@]}"))"
unlisted="$(comm -23 <(printf '%s\n' "${listed[@]}") <(printf '%s\n' "${expected[@]}"))"
[[ -n "$missing" ]] && fail "files missing from the package:"$'\n'"$missing"
[[ -n "$unlisted" ]] && fail "files in the package but not in expected_files of $0:"$'\n'"$unlisted"
echo "  ${#listed[@]} files, ${#expected[@]} expected"

echo "check_package: its control fields"
field() { dpkg-deb --field "$package" "$1"; }
[[ "$(field Package)" == examforge ]] || fail "the package is named $(field Package)"
[[ "$(field Section)" == education ]] || fail "the section is $(field Section)"
[[ "$(field Recommends)" == *qt6-translations-l10n* ]] || fail "qt6-translations-l10n is not recommended"
[[ "$(field Depends)" == *libqt6widgets6* ]] || fail "the dependencies lack the toolkit: $(field Depends)"
field Depends | sed 's/^/  Depends: /'
version="$(field Version)"

dpkg-deb --extract "$package" "$work/root"
echo "check_package: the version $version in the AppStream metadata"
for metainfo in "$work"/root/usr/share/metainfo/*.metainfo.xml; do
    grep -q "<release version=\"$version\"" "$metainfo" ||
        fail "$(basename "$metainfo") has no release $version"
done

# The page's browser tests move the server's clock on through a program of
# their own; the one installed goes by the system's clock alone.
echo "check_package: no test clock in examhall"
if strings "$work/root/usr/bin/examhall" | grep -q EXAMHALL_CLOCK_OFFSET_FILE; then
    fail "examhall reads EXAMHALL_CLOCK_OFFSET_FILE: it has the tests' clock"
fi

echo "check_package: menu entries"
for entry in "$work"/root/usr/share/applications/*.desktop; do
    validate desktop-file-validate "$entry"
done
echo "check_package: AppStream metadata"
for metainfo in "$work"/root/usr/share/metainfo/*.metainfo.xml; do
    validate appstreamcli validate --no-net "$metainfo"
done

echo "check_package: lintian"
lintian --fail-on error --display-info "$package" >"$work/lintian.log" 2>&1 || fail "lintian reports errors"
# Run as root, as in CI, lintian first says that it would rather not be.
grep -v '^running with root privileges' "$work/lintian.log" | sed 's/^/  /' || true

if ((failures > 0)); then
    echo "check_package: $failures check(s) failed" >&2
    exit 1
fi
echo "check_package: all checks passed"
