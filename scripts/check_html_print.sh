#!/usr/bin/env bash
# Prints kvt's HTML sheet of a sample test in a real browser (headless
# Chromium to PDF) and checks the result: every page is A4 and no question is
# split between two pages. The pages are also rendered to PNG for a look:
# build/html-print/page-N.png.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/setup.sh"
source "$(dirname "${BASH_SOURCE[0]}")/print_check.sh"

questions=40
out="$EXAMFORGE_BUILD_DIR/html-print"
rm -rf "$out"
mkdir -p "$out"

# Built here, so that a sample left by an older build is made anew.
cmake --build "$EXAMFORGE_BUILD_DIR" --target kvt_html_sample
sample="$(examforge_program_path kvt_html_sample)"
"$sample" "$questions" "$out/sample.html"
print_to_pdf "$out/sample.html" "$out/sample.pdf"

pages="$(pdf_pages "$out/sample.pdf")"
failed=0
check_a4 "$out/sample.pdf" || failed=1

# Each question starts with its heading "Вопрос N" and ends with its fourth
# answer, which in the sample ends in "(N)": both must be on the same page.
for ((page = 1; page <= pages; page++)); do
    text="$(pdftotext -f "$page" -l "$page" "$out/sample.pdf" -)"
    grep -oE '^Вопрос [0-9]+$' <<<"$text" | sed "s/^Вопрос /start $page /" || true
    tr '\n' ' ' <<<"$text" | grep -oE 'выше \([0-9]+\)' | tr -d '()' | sed "s/^выше /end $page /" || true
done >"$out/blocks.txt"
check_one_page_each "$out/blocks.txt" "$questions" || failed=1

pdftoppm -r 60 -png "$out/sample.pdf" "$out/page"
if ((failed)); then
    echo "check_html_print: the printed sheet is wrong; see $out" >&2
    exit 1
fi
echo "check_html_print: $questions questions on $pages A4 pages, none split; pages in $out"
