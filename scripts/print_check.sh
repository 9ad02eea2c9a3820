# shellcheck shell=bash
# What the print checks share: a page printed by headless Chromium to PDF,
# and the check that every page of a PDF is A4. Source it after setup.sh.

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

# check_a4 PDF: fails, naming the page, when a page is not A4 (595.28 x
# 841.89 points; browsers round to a few hundredths).
check_a4() {
    pdfinfo -f 1 -l "$(pdf_pages "$1")" "$1" | awk '
        /^Page +[0-9]+ size:/ {
            seen++
            if ($4 < 594 || $4 > 596.5 || $6 < 841 || $6 > 843) { print "page " $2 " is " $4 " x " $6 " pt, not A4"; bad = 1 }
        }
        END { exit bad || seen == 0 }'
}
