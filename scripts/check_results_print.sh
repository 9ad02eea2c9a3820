#!/usr/bin/env bash
# Prints the HTML report of `kvt results` on a sample of generated attempts
# in a real browser (headless Chromium to PDF) and checks the result: every
# page is A4, no question's row is split between two pages, and the page
# holds its pictures inline (no script, nothing loaded from elsewhere). The
# pages are also rendered to PNG for a look: build/results-print/page-N.png.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/setup.sh"
source "$(dirname "${BASH_SOURCE[0]}")/print_check.sh"

questions=40
out="$EXAMFORGE_BUILD_DIR/results-print"
rm -rf "$out"
mkdir -p "$out"

cmake --build "$EXAMFORGE_BUILD_DIR" --target kvt report_sample_writer
test="$("$(examforge_program_path report_sample_writer)" "$questions" 120 "$out")"
HOME="$out" XDG_DATA_HOME="$out/data" "$(examforge_program_path kvt)" results "$test" \
    -o "$out/report.html"
print_to_pdf "$out/report.html" "$out/report.pdf"

failed=0
check_a4 "$out/report.pdf" || failed=1
if grep -qiE '<script|<link|src=|https?://[^"]*"' <(sed 's#xmlns="http://www.w3.org/2000/svg"##g' "$out/report.html"); then
    echo "the report loads something or runs a script"
    failed=1
fi
if [[ "$(grep -c '<svg' "$out/report.html")" -ne $((questions + 1)) ]]; then
    echo "the report has not one picture a question and the histogram"
    failed=1
fi

# A question's text in the sample begins "Вопрос N:" and ends "(N)": both
# must be on the same page.
pages="$(pdf_pages "$out/report.pdf")"
for ((page = 1; page <= pages; page++)); do
    text="$(pdftotext -f "$page" -l "$page" "$out/report.pdf" -)"
    grep -oE 'Вопрос [0-9]+:' <<<"$text" | tr -d ':' | sed "s/^Вопрос /start $page /" || true
    grep -oE '\([0-9]+\)' <<<"$text" | tr -d '()' | sed "s/^/end $page /" || true
done >"$out/rows.txt"
check_one_page_each "$out/rows.txt" "$questions" || failed=1

pdftoppm -r 60 -png "$out/report.pdf" "$out/page"
if ((failed)); then
    echo "check_results_print: the printed report is wrong; see $out" >&2
    exit 1
fi
echo "check_results_print: $questions questions on $pages A4 pages, none split; pages in $out"
