#!/usr/bin/env bash
# The pictures of a lab of thirty candidates in the hall, made again:
# lab_class_tests, offscreen, grabs (HALL_SCREENSHOTS) the settings dialog,
# the live view mid-session, the attempts once the session has ended, the
# item analysis and the test as a whole, which go to
# docs/hall-lab-class-*.png; lab_window_tests the dialog, the live view of
# two candidates and the live view once the shortcut for the candidates is
# saved, docs/hall-lab-{settings,live,shortcut}.png. Builds in build/
# (configured by ./run.sh or ./test.sh) first.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/setup.sh"

cmake --build "$EXAMFORGE_BUILD_DIR" --target lab_class_tests lab_window_tests kvt
shots=$(mktemp -d)
trap 'rm -rf "$shots"' EXIT
for tests in lab_class_tests lab_window_tests; do
    HALL_SCREENSHOTS=$shots QT_QPA_PLATFORM=offscreen "$(examforge_program_path "$tests")"
done
for picture in class-settings class-live class-attempts class-analysis class-test \
    settings live shortcut; do
    [[ -f $shots/hall-lab-$picture.png ]] || { echo "hall_lab_screenshots: no $picture" >&2; exit 1; }
    cp "$shots/hall-lab-$picture.png" "$EXAMFORGE_ROOT/docs/hall-lab-$picture.png"
done
echo "hall_lab_screenshots: docs/hall-lab-*.png"
