#!/usr/bin/env bash
# Prints kvt's HTML sheets in a real browser (headless Chromium to PDF) and
# checks the result: every page is A4 and no question is split between two
# pages. Three sheets: a sample test of short and long questions with its key,
# and two tests of 21 one-line questions, with short answers and with long
# ones, made by kvt itself from CSV, which must fit on 3 pages. The pages are also rendered to PNG for a look:
# build/html-print/NAME-N.png.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/setup.sh"
source "$(dirname "${BASH_SOURCE[0]}")/print_check.sh"

sample_questions=40
short_questions=21
short_pages_at_most=3
out="$EXAMFORGE_BUILD_DIR/html-print"
rm -rf "$out"
mkdir -p "$out"

# Built here, so that a sample or program left by an older build is made anew.
cmake --build "$EXAMFORGE_BUILD_DIR" --target banks_html_sample kvt
sample="$(examforge_program_path banks_html_sample)"
kvt="$(examforge_program_path kvt)"

failed=0

# check_sheet NAME QUESTIONS: prints $out/NAME.html to $out/NAME.pdf and checks
# it; the number of pages is left in $pages.
check_sheet() {
    local name="$1" questions="$2" page text
    print_to_pdf "$out/$name.html" "$out/$name.pdf" || exit 1
    pages="$(pdf_pages "$out/$name.pdf")"
    check_a4 "$out/$name.pdf" "$name" || failed=1

    # Each question starts with its heading "Вопрос N" and ends with its
    # fourth answer, which in both tests ends in "(N)": both must be on the
    # same page.
    for ((page = 1; page <= pages; page++)); do
        text="$(pdftotext -f "$page" -l "$page" "$out/$name.pdf" -)"
        grep -oE '^Вопрос [0-9]+' <<<"$text" | sed "s/^Вопрос /start $page /" || true
        tr '\n' ' ' <<<"$text" | grep -oE '\([0-9]+\)' | tr -d '()' | sed "s/^/end $page /" || true
    done >"$out/$name-blocks.txt"
    check_one_page_each "$out/$name-blocks.txt" "$questions" "$name" || failed=1
    pdftoppm -r 60 -png "$out/$name.pdf" "$out/$name"
}

"$sample" "$sample_questions" "$out/sample.html"
check_sheet sample "$sample_questions"
sample_pages="$pages"

# one_line_sheet NAME ANSWER: a test of one-line questions whose answers are
# ANSWER and a number, which goes through kvt as people use it: CSV on
# standard input, the sheet on standard output; it must fit on 3 pages.
one_line_sheet() {
    local name="$1" answer="$2" n
    {
        echo "question;answer1;answer2;answer3;answer4;correct;mode"
        for ((n = 1; n <= short_questions; n++)); do
            echo "Сколько будет $n + 1?;$answer $((n + 1));$answer $((n + 2));$answer $((n + 3));$answer ($n);1;0"
        done
    } >"$out/$name.csv"
    "$kvt" import csv - -o "$out/$name.kvt" <"$out/$name.csv"
    "$kvt" export html "$out/$name.kvt" -o - >"$out/$name.html"
    grep -q "<h1>$name</h1>" "$out/$name.html" || {
        echo "check_html_print: the $name sheet is not titled by its test's name" >&2
        failed=1
    }
    check_sheet "$name" "$short_questions"
    if ((pages > short_pages_at_most)); then
        echo "$name: $short_questions one-line questions take $pages pages, more than $short_pages_at_most" >&2
        failed=1
    fi
}

# Answers four to a line, and answers each on a line of its own.
one_line_sheet short "ответ"
short_pages="$pages"
one_line_sheet wide "Утверждение, которое занимает больше половины строки листа, номер"
wide_pages="$pages"

if ((failed)); then
    echo "check_html_print: a printed sheet is wrong; see $out" >&2
    exit 1
fi
echo "check_html_print: $sample_questions questions on $sample_pages A4 pages," \
    "$short_questions one-line questions on $short_pages with short answers and on $wide_pages" \
    "with long ones, none split; pages in $out"
