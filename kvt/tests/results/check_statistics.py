#!/usr/bin/env python3
"""Compares every figure of `kvt results` on generated attempts with an
independent computation by Python's statistics module.

Usage: check_statistics.py KVT WORK_DIR [ATTEMPTS]

It writes a test file and attempt files as the runner's journal writes them,
runs kvt results (the text report and the spreadsheet of attempts), and checks
each question's reach, facility, discrimination and answer shares, the test's
mean, median, standard deviation, lowest and highest share, KR-20 and
standard error of measurement, and every cell of the spreadsheet.

Conventions, as kvt's: facility and answer shares over every attempt that
graded the question; discrimination (corrected item-total point-biserial)
over the finished attempts that graded it; the share statistics over the
finished attempts, each with its share on the questions matched to the test;
KR-20 over the finished attempts of the current version; the standard error
of measurement as the standard deviation shown times sqrt(1 - KR-20);
population variances.
"""
import csv
import datetime
import hashlib
import io
import json
import math
import os
import pwd
import random
import re
import statistics
import subprocess
import sys

QUESTIONS = 20
SCRAMBLE = 5


def stored_line(plain):
    """A record as a test file stores it: Windows-1251, every code less 5."""
    return bytes(code - SCRAMBLE for code in plain.encode("cp1251"))


def make_test():
    questions = []
    rng = random.Random(7)
    for n in range(1, QUESTIONS + 1):
        multiple = n % 4 == 0
        key = "".join(sorted(rng.sample("1234", 2))) if multiple else str(rng.randint(1, 4))
        text = f"Вопрос {n}: что верно?"
        record = f"{1 if multiple else 0}{text}*а{n}*б{n}*в{n}*г{n}*{key}*"
        line = stored_line(record)
        questions.append({"number": n, "key": key, "multiple": multiple, "line": line,
                          "digest": hashlib.sha256(line).hexdigest(),
                          "difficulty": rng.uniform(-1.5, 1.5)})
    return questions


def wrong_marks(rng, question):
    while True:
        if question["multiple"]:
            marks = "".join(d for d in "1234" if rng.random() < 0.5)
        else:
            marks = rng.choice("1234")
        if marks != question["key"]:
            return marks


def make_attempts(questions, count):
    rng = random.Random(2026)
    start_day = datetime.datetime(2026, 12, 1, 9, 0, tzinfo=datetime.timezone(datetime.timedelta(hours=3)))
    attempts = []
    for a in range(count):
        ability = rng.gauss(0, 1)
        kind = rng.random()
        ending = "finished" if kind < 0.85 else "cut-short" if kind < 0.95 else "open"
        older = rng.random() < 0.05
        graded = []
        stop = len(questions) if ending == "finished" else rng.randint(1, len(questions) - 1)
        for question in questions[:stop]:
            # Question 5's key rewards the weak: its discrimination is negative.
            sign = -1 if question["number"] == 5 else 1
            chance = 1 / (1 + math.exp(-(sign * ability - question["difficulty"])))
            right = rng.random() < chance
            marks = question["key"] if right else wrong_marks(rng, question)
            digest = question["digest"]
            if older and question["number"] in (3, 4):
                digest = hashlib.sha256(b"an older text of " + question["line"]).hexdigest()
            graded.append({"line": question["number"], "digest": digest, "key": question["key"],
                           "marks": marks, "right": right})
        start = start_day + datetime.timedelta(minutes=37 * a)
        attempts.append({"id": f"a{a:04d}", "name": f"Кандидат {a}", "start": start,
                         "minutes": rng.randint(3, 40), "ending": ending, "graded": graded,
                         "older": older})
    return attempts


def window_share(right, wrong):
    """The share as the runner's window shows it: 15 digits, cut to 5, with a comma."""
    text = f"{right / (right + wrong) * 100:.15g}".replace(".", ",")
    return text[:5] + "%"


def write_attempt(folder, attempt):
    # The files are the user's own: no attempt is flagged as someone else's.
    login = pwd.getpwuid(os.getuid()).pw_name
    head = {"format": "examdesk-attempt", "version": 1, "attempt": attempt["id"], "part": 1,
            "test": "Статистика.kvt", "login": login, "fullName": attempt["name"],
            "host": "lab-01", "start": attempt["start"].isoformat(timespec="seconds")}
    lines = [json.dumps(head, ensure_ascii=False)]
    lines += [json.dumps(g, ensure_ascii=False) for g in attempt["graded"]]
    end = (attempt["start"] + datetime.timedelta(minutes=attempt["minutes"])).isoformat(timespec="seconds")
    right = sum(g["right"] for g in attempt["graded"])
    wrong = len(attempt["graded"]) - right
    if attempt["ending"] == "finished":
        lines.append(json.dumps({"end": "finished", "right": right, "wrong": wrong,
                                 "share": window_share(right, wrong), "time": end}))
    elif attempt["ending"] == "cut-short":
        lines.append(json.dumps({"end": "cut-short", "time": end}))
    with open(os.path.join(folder, attempt["id"] + ".jsonl"), "w", encoding="utf-8") as file:
        file.write("\n".join(lines) + "\n")


def expected_figures(questions, attempts):
    digests = {q["digest"]: q["number"] for q in questions}
    per_question = {q["number"]: {"x": [], "marks": [0, 0, 0, 0], "fx": [], "frest": []}
                    for q in questions}
    shares, complete_scores, complete_vectors = [], [], []
    for attempt in attempts:
        matched = [(g, digests[g["digest"]]) for g in attempt["graded"] if g["digest"] in digests]
        score = sum(g["right"] for g, _ in matched)
        finished = attempt["ending"] == "finished"
        for graded, number in matched:
            figures = per_question[number]
            figures["x"].append(int(graded["right"]))
            for digit in graded["marks"]:
                figures["marks"][int(digit) - 1] += 1
            if finished:
                figures["fx"].append(int(graded["right"]))
                figures["frest"].append(score - int(graded["right"]))
        if finished:
            shares.append(100 * score / len(matched))
            if not attempt["older"]:
                complete_scores.append(score)
                complete_vectors.append([int(g["right"]) for g in attempt["graded"]])
    items = {}
    for number, figures in per_question.items():
        reached = len(figures["x"])
        items[number] = {
            "reached": reached,
            "facility": statistics.fmean(figures["x"]),
            "discrimination": statistics.correlation(figures["fx"], figures["frest"]),
            "answers": [100 * m / reached for m in figures["marks"]],
        }
    k = len(questions)
    people = len(complete_vectors)
    p = [sum(v[i] for v in complete_vectors) / people for i in range(k)]
    variance = statistics.pvariance(complete_scores)
    kr20 = k / (k - 1) * (1 - sum(pi * (1 - pi) for pi in p) / variance)
    test = {
        "Завершённых попыток": len(shares),
        "Средняя доля": statistics.fmean(shares),
        "Медиана": statistics.median(shares),
        "Стандартное отклонение": statistics.pstdev(shares),
        "Наименьшая доля": min(shares),
        "Наибольшая доля": max(shares),
        "Согласованность (KR-20)": kr20,
        "Стандартная ошибка измерения": statistics.pstdev(shares) * math.sqrt(1 - kr20),
    }
    return items, test


class Checks:
    def __init__(self):
        self.passed = 0
        self.failed = 0

    def near(self, what, shown, expected, tolerance):
        if abs(shown - expected) <= tolerance + 1e-9:
            self.passed += 1
        else:
            self.failed += 1
            print(f"FAIL {what}: kvt shows {shown}, expected {expected}")

    def equal(self, what, shown, expected):
        if shown == expected:
            self.passed += 1
        else:
            self.failed += 1
            print(f"FAIL {what}: kvt shows {shown!r}, expected {expected!r}")


def number(text):
    return float(text.lstrip("+").rstrip("%").replace(",", "."))


def check_report(report, items, test, checks):
    sections = report.split("\n\n")
    # The heading, what the flags need, the columns' names.
    question_lines = [s for s in sections if s.startswith("Вопросы")][0].splitlines()[3:]
    checks.equal("questions in the report", len(question_lines), len(items))
    for line in question_lines:
        cells = re.split(r"\s{2,}", line.strip())
        n = int(cells[0])
        item = items[n]
        checks.equal(f"question {n} reached", int(cells[2]), item["reached"])
        checks.near(f"question {n} facility", number(cells[3]), item["facility"], 0.005)
        checks.near(f"question {n} discrimination", number(cells[4]), item["discrimination"], 0.005)
        for answer in range(4):
            checks.near(f"question {n} answer {answer + 1}", number(cells[5 + answer]),
                        item["answers"][answer], 0.5)
    summary = [s for s in sections if s.startswith("Тест в целом")][0].splitlines()[1:]
    shown = {}
    for line in summary:
        cells = re.split(r"\s{2,}", line.strip())
        if len(cells) == 2:
            shown[cells[0]] = cells[1]
    for name, value in test.items():
        tolerance = 0.005 if name == "Согласованность (KR-20)" else 0 if name.startswith("Завершённых") else 0.05
        checks.near(name, number(shown[name]) if name in shown else float("nan"), value, tolerance)


def check_spreadsheet(data, attempts, checks):
    checks.equal("byte order mark", data[:3], b"\xef\xbb\xbf")
    rows = list(csv.reader(io.StringIO(data[3:].decode("utf-8")), delimiter=";"))
    heading, rows = rows[0], rows[1:]
    first = heading.index("1")
    checks.equal("question columns", heading[first:], [str(n) for n in range(1, QUESTIONS + 1)])
    checks.equal("rows", len(rows), len(attempts))
    digests_by_line = {}
    for attempt, row in zip(sorted(attempts, key=lambda a: a["start"]), rows):
        expected = [""] * QUESTIONS
        for graded in attempt["graded"]:
            if attempt["older"] and graded["line"] in (3, 4):
                continue
            expected[graded["line"] - 1] = "1" if graded["right"] else "0"
        checks.equal(f"row of {attempt['id']}", row[first:], expected)
        checks.equal(f"start of {attempt['id']}", row[2], attempt["start"].strftime("%Y-%m-%d %H:%M"))
    return digests_by_line


def write_sample(work, count, keep=lambda attempt: True):
    """The sample test in `work` and those of its `count` attempts that
    `keep` takes in its results folder, emptied first: the test's path, its
    questions and the attempts written."""
    os.makedirs(work, exist_ok=True)
    test_path = os.path.join(work, "Статистика.kvt")
    folder = os.path.join(work, "Статистика.results")
    os.makedirs(folder, exist_ok=True)
    for name in os.listdir(folder):
        os.remove(os.path.join(folder, name))
    questions = make_test()
    with open(test_path, "wb") as file:
        file.write(b"".join(q["line"] + b"\r\n" for q in questions))
    attempts = [a for a in make_attempts(questions, count) if keep(a)]
    for attempt in attempts:
        write_attempt(folder, attempt)
    return test_path, questions, attempts


def run_report(kvt, work, test_path, checks):
    """kvt results on the test as text and as its spreadsheet of attempts,
    with a home of its own, so that no attempts of the user's data folder
    join in; their exit statuses checked. The run of the text, and the
    spreadsheet's bytes."""
    environment = dict(os.environ, HOME=work, XDG_DATA_HOME=os.path.join(work, "data"))
    text = subprocess.run([kvt, "results", test_path], capture_output=True, env=environment)
    spreadsheet = os.path.join(work, "attempts.csv")
    table = subprocess.run([kvt, "results", test_path, "-o", spreadsheet], capture_output=True,
                           env=environment)
    checks.equal("exit status of the report", text.returncode, 0)
    checks.equal("exit status of the spreadsheet", table.returncode, 0)
    with open(spreadsheet, "rb") as file:
        return text, file.read()


def main():
    kvt, work = sys.argv[1], sys.argv[2]
    count = int(sys.argv[3]) if len(sys.argv) > 3 else 500
    test_path, questions, attempts = write_sample(work, count)
    checks = Checks()
    text, spreadsheet = run_report(kvt, work, test_path, checks)
    checks.equal("messages", text.stderr.decode("utf-8"), "")
    items, test = expected_figures(questions, attempts)
    check_report(text.stdout.decode("utf-8"), items, test, checks)
    check_spreadsheet(spreadsheet, attempts, checks)
    print(f"{checks.passed} passed, {checks.failed} failed")
    return 1 if checks.failed else 0


if __name__ == "__main__":
    sys.exit(main())
