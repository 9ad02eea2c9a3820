#!/usr/bin/env python3
"""The windowed programs open the test file named by their first argument
once their window shows, and ignore further arguments and unknown options.

Copies each program into a folder of its own (the editor keeps its staging
file beside itself there) and starts it offscreen with a test file, a second
file and an unknown option; the window-probe plugin inside it reports the
question box and the answer boxes once a question is on screen (the hall:
the first row of its table of the test's questions).

usage: file_argument_test.py PROBE_PLUGIN PROGRAM...
"""

import os
import shutil
import sys
import tempfile

import probe_run

QUESTION = ["Единица силы?", "Ньютон", "Джоуль", "Ватт", "Паскаль"]
# What each window shows of it: the hall lists the test's questions, one a
# row of number, text, how many answers are right, and the key.
SHOWN = {"examhall": ["1", QUESTION[0], "один", "1"]}


def stored_line(texts, correct):
    """The stored line of a single-answer question."""
    record = "0" + "".join(text + "*" for text in texts) + correct + "*"
    return bytes(code - 5 for code in record.encode("cp1251")) + b"\r\n"


def question_report(program, arguments, work, plugins):
    """What the probe saw in the program's window, or the failure."""
    lines, failure = probe_run.probe_report(program, arguments, work, plugins, "examforgeprobe",
                                            "EXAMFORGE_PROBE_OUTPUT")
    return lines, failure and "no question on screen (" + failure.replace(":\n", "):\n", 1)


def main():
    probe = sys.argv[1]
    programs = sys.argv[2:]
    work = tempfile.mkdtemp(prefix="examforge-file-argument-")
    try:
        plugins = os.path.join(work, "plugins", "generic")
        os.makedirs(plugins)
        shutil.copy(probe, plugins)
        test_file = os.path.join(work, "физика.kvt")
        with open(test_file, "wb") as f:
            f.write(stored_line(QUESTION, "1"))
        other_file = os.path.join(work, "другой.kvt")
        with open(other_file, "wb") as f:
            f.write(stored_line(["Другой вопрос?", "1", "2", "3", "4"], "2"))

        failures = []
        for program in programs:
            name = os.path.basename(program)
            folder = os.path.join(work, name)
            os.makedirs(folder)
            copy = shutil.copy(program, folder)
            lines, failure = question_report(copy, [test_file, other_file, "--unknown"], work,
                                          os.path.dirname(plugins))
            if failure:
                failures.append(f"{name}: {failure}")
            elif lines[4:] != SHOWN.get(name, QUESTION):
                failures.append(f"{name} shows {lines[4:]}, not {SHOWN.get(name, QUESTION)}")
            else:
                print(f"{name} {os.path.basename(test_file)} ...: «{lines[4]}» in {lines[1]}")
        if failures:
            print("FAIL:\n  " + "\n  ".join(failures))
            return 1
        return 0
    finally:
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
