#!/usr/bin/env bash
# The pictures of a lab of thirty candidates in the hall, made again:
# lab_class_tests, offscreen, grabs (HALL_SCREENSHOTS) the settings dialog,
# the live view mid-session, the attempts once the session has ended, the
# item analysis and the test as a whole, which go to
# docs/hall-lab-class-*.png. Builds in build/ (configured by ./run.sh or
# ./test.sh) first.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/setup.sh"

cmake --build "$EXAMFORGE_BUILD_DIR" --target lab_class_tests kvt
shots=$(mktemp -d)
trap 'rm -rf "$shots"' EXIT
HALL_SCREENSHOTS=$shots QT_QPA_PLATFORM=offscreen "$(examforge_program_path lab_class_tests)"
for view in settings live attempts analysis test; do
    [[ -f $shots/hall-lab-class-$view.png ]] || { echo "hall_lab_screenshots: no $view" >&2; exit 1; }
    cp "$shots/hall-lab-class-$view.png" "$EXAMFORGE_ROOT/docs/hall-lab-class-$view.png"
done
echo "hall_lab_screenshots: docs/hall-lab-class-*.png"
