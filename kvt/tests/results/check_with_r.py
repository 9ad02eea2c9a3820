#!/usr/bin/env python3
"""Compares the upper and lower groups, KR-20 without each question and
Feldt's interval of KR-20 that `kvt results` prints with R's psych::alpha
(raw_alpha, alpha.drop, r.drop) and psychometric (alpha.CI, discrim,
item.exam), each to the digits kvt prints.

Usage: check_with_r.py KVT WORK_DIR [ATTEMPTS]

The attempts are check_statistics.py's, without those of the older version:
then the finished attempts are those of KR-20 too, and R takes one matrix.
"""
import csv
import io
import math
import os
import re
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import check_statistics as sample  # noqa: E402

HERE = os.path.dirname(os.path.abspath(__file__))


def r_figures(path):
    figures = {}
    with open(path, encoding="utf-8") as file:
        for line in file:
            name, question, answer, value = line.rstrip("\n").split("\t")
            figures[(name, int(question), int(answer))] = float(value)
    return figures


def shown_number(text):
    """A figure as kvt prints it, or None for the dash."""
    text = text.lstrip("+")
    if text == "—":
        return None
    return sample.number(text)


def near(checks, what, shown, expected, digits):
    """Equal to the printed digits: within half a unit of the last."""
    if shown is None or expected is None or math.isnan(expected):
        checks.equal(what, shown is None, expected is None or math.isnan(expected))
        return
    checks.near(what, shown, expected, 0.5 * 10 ** -digits)


def check_groups(report, r, checks):
    sections = report.split("\n\n")
    section = [s for s in sections if s.startswith("Верхняя и нижняя группы")][0].splitlines()
    size = int(re.search(r"по (\d+) завершённых", section[0]).group(1))
    checks.equal("group size", size, int(r[("group.size", 0, 0)]))
    rows = section[2:]
    checks.equal("questions in the groups' table", len(rows), sample.QUESTIONS)
    for line in rows:
        cells = re.split(r"\s{2,}", line.strip())
        n = int(cells[0])
        near(checks, f"question {n} index (discrim at 27 %)", shown_number(cells[1]),
             r[("index", n, 0)], 2)
        near(checks, f"question {n} KR-20 without it (alpha.drop)", shown_number(cells[2]),
             r[("alpha.drop", n, 0)], 3)
        for answer in range(1, 5):
            shares, correlation = cells[2 + answer].lstrip("+").split(" ")
            upper, lower = shares.split("/")
            near(checks, f"question {n} answer {answer} upper share", shown_number(upper),
                 100 * r[("upper.share", n, answer)], 0)
            near(checks, f"question {n} answer {answer} lower share", shown_number(lower),
                 100 * r[("lower.share", n, answer)], 0)
            near(checks, f"question {n} answer {answer} correlation", shown_number(correlation),
                 r[("answer.r", n, answer)], 2)


def check_questions_and_summary(report, r, checks):
    sections = report.split("\n\n")
    for line in [s for s in sections if s.startswith("Вопросы")][0].splitlines()[3:]:
        cells = re.split(r"\s{2,}", line.strip())
        n = int(cells[0])
        near(checks, f"question {n} discrimination (r.drop)", shown_number(cells[4]),
             r[("r.drop", n, 0)], 2)
        near(checks, f"question {n} discrimination (item.exam)", shown_number(cells[4]),
             r[("item.tot.woi", n, 0)], 2)
    shown = {}
    for line in [s for s in sections if s.startswith("Тест в целом")][0].splitlines()[1:]:
        cells = re.split(r"\s{2,}", line.strip())
        if len(cells) == 2:
            shown[cells[0]] = cells[1]
    near(checks, "KR-20 (raw_alpha)", shown_number(shown["Согласованность (KR-20)"]),
         r[("kr20", 0, 0)], 2)
    lower, upper = shown["Доверительный интервал KR-20 (95%, по Фельдту)"].split("–")
    near(checks, "KR-20 lower bound (alpha.CI)", shown_number(lower), r[("lower", 0, 0)], 2)
    near(checks, "KR-20 upper bound (alpha.CI)", shown_number(upper), r[("upper", 0, 0)], 2)


def check_spreadsheet_groups(data, finished_rows, r, checks):
    rows = list(csv.reader(io.StringIO(data[3:].decode("utf-8")), delimiter=";"))
    heading, rows = rows[0], rows[1:]
    group = heading.index("Группа")
    finished = [row for row in rows if row[7] == "завершена"]
    checks.equal("finished rows of the spreadsheet", len(finished), finished_rows)
    for at, row in enumerate(finished, start=1):
        expected = ("верхняя" if ("upper.row", at, 0) in r else
                    "нижняя" if ("lower.row", at, 0) in r else "")
        checks.equal(f"group of finished attempt {at}", row[group], expected)
    others = [row[group] for row in rows if row[7] != "завершена"]
    checks.equal("groups of the attempts not finished", set(others) - {""}, set())


def main():
    kvt, work = sys.argv[1], sys.argv[2]
    count = int(sys.argv[3]) if len(sys.argv) > 3 else 500
    test_path, _, attempts = sample.write_sample(work, count,
                                                 lambda attempt: not attempt["older"])

    # The finished attempts in the order of their start, as kvt lists them.
    finished = [a for a in sorted(attempts, key=lambda a: a["start"]) if a["ending"] == "finished"]
    right_path = os.path.join(work, "right.tsv")
    marks_path = os.path.join(work, "marks.tsv")
    with open(right_path, "w") as right, open(marks_path, "w") as marks:
        for attempt in finished:
            right.write("\t".join(str(int(g["right"])) for g in attempt["graded"]) + "\n")
            # A letter first: an empty field would read as missing.
            marks.write("\t".join("m" + g["marks"] for g in attempt["graded"]) + "\n")
    figures_path = os.path.join(work, "r-figures.tsv")
    rscript = subprocess.run([os.environ.get("RSCRIPT", "Rscript"), "--vanilla", os.path.join(HERE, "check_with_r.R"),
                              right_path, marks_path, figures_path], capture_output=True)
    if rscript.returncode != 0:
        print(rscript.stderr.decode("utf-8", "replace"))
        return 1
    r = r_figures(figures_path)

    checks = sample.Checks()
    text, spreadsheet = sample.run_report(kvt, work, test_path, checks)
    report = text.stdout.decode("utf-8")
    check_groups(report, r, checks)
    check_questions_and_summary(report, r, checks)
    check_spreadsheet_groups(spreadsheet, len(finished), r, checks)
    print(f"{checks.passed} passed, {checks.failed} failed")
    return 1 if checks.failed else 0


if __name__ == "__main__":
    sys.exit(main())
