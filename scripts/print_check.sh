# shellcheck shell=bash
# What the print checks share: a page printed by headless Chromium to PDF,
# the check that every page of a PDF is A4 and the check that no block is
# split between pages. Source it after setup.sh.

# print_to_pdf HTML PDF: prints the page with a profile of its own, so that
# the check neither needs nor touches a home folder.
print_to_pdf() {
    local html="$1" pdf="$2" browser
    browser="$(command -v chromium || command -v chromium-browser || true)"
    if [[ -z "$browser" ]]; then
        echo "print check: Chromium is not installed (package chromium)" >&2
        return 1
    fi
    local profile
    profile="$(dirname "$pdf")/profile"
    "$browser" --headless --no-sandbox --disable-gpu --user-data-dir="$profile" \
        --no-pdf-header-footer --print-to-pdf-no-header --print-to-pdf="$pdf" \
        "file://$html" 2>"$(dirname "$pdf")/chromium.log" >/dev/null
    rm -rf "$profile"
}

# pdf_pages PDF: the number of pages.
pdf_pages() { pdfinfo "$1" | awk '/^Pages:/ { print $2 }'; }

# check_a4 PDF [NAME]: fails, naming the page (after NAME), when a page is
# not A4 (595.28 x 841.89 points; browsers round to a few hundredths).
check_a4() {
    pdfinfo -f 1 -l "$(pdf_pages "$1")" "$1" | awk -v name="${2:+$2: }" '
        /^Page +[0-9]+ size:/ {
            seen++
            if ($4 < 594 || $4 > 596.5 || $6 < 841 || $6 > 843) { print name "page " $2 " is " $4 " x " $6 " pt, not A4"; bad = 1 }
        }
        END { exit bad || seen == 0 }'
}

# check_one_page_each BLOCKS COUNT [NAME]: BLOCKS holds lines "start PAGE N"
# and "end PAGE N" where the beginning and the end of block N were found;
# fails, naming the block (after NAME), unless each of the blocks 1 to COUNT
# is found once and begins and ends on the same page.
check_one_page_each() {
    awk -v count="$2" -v name="${3:+$3: }" '
        $1 == "start" { start[$3] = $2; starts[$3]++ }
        $1 == "end" { end[$3] = $2; ends[$3]++ }
        END {
            for (n = 1; n <= count; n++) {
                if (starts[n] != 1 || ends[n] != 1) { print name "question " n " is not found once on the pages"; bad = 1 }
                else if (start[n] != end[n]) { print name "question " n " is split between pages " start[n] " and " end[n]; bad = 1 }
            }
            exit bad
        }' "$1"
}
