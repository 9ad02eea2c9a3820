"""examhall --serve as a lab's server starts it: its first lines, a stop by
SIGTERM and a start again that resumes the session, and the Russian words
and exit code of each fault (a wrong option, a test that cannot be read, a
port taken).

Usage: serve_exit_test.py EXAMHALL SERVED_TEST_WRITER"""

import os
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "test_support"))
import serve_load  # noqa: E402

failures = []


def expect(condition, what):
    if not condition:
        failures.append(what)


def refused(hall, code, words):
    """Runs the program to its end: the exit code and the words on stderr."""
    done = subprocess.run(hall.command, env=hall.env, capture_output=True, text=True, timeout=60)
    expect(done.returncode == code, f"{hall.command[1:]}: exit {done.returncode}, not {code}")
    expect(words in done.stderr, f"{hall.command[1:]}: «{done.stderr.strip()}» lacks «{words}»")
    expect(done.stdout == "", f"{hall.command[1:]}: printed «{done.stdout}»")


def main():
    examhall, writer = sys.argv[1], sys.argv[2]
    with tempfile.TemporaryDirectory(prefix="serve-exit-") as home:
        test = os.path.join(home, "Физика 9А.kvt")
        subprocess.run([writer, "3", test], check=True)
        port = serve_load.free_port()

        first = serve_load.Hall(examhall, test, port, home, ["--names", "off"]).start()
        with open(first.log) as log:
            expect(log.read() == "", "a start wrote to stderr")
        expect(len(first.code) == 6 and first.code.isdigit(), f"the code {first.code}")
        expect(first.lines[0].startswith("Адрес: http://") and
               first.lines[0].endswith(f":{port}/"), f"the first line {first.lines[0]}")
        expect(first.lines[1:3] == [f"Код: {first.code}", "Сессия начата."],
               f"the lines {first.lines}")
        expect(first.terminate() == 0, "SIGTERM did not stop it with 0")
        again = serve_load.Hall(examhall, test, port, home).start()
        expect(again.code == first.code and again.lines[2] == "Сессия продолжена.",
               f"started again, the session was not resumed: {again.lines}")
        # The port is the resumed session's own: a second server is refused.
        refused(serve_load.Hall(examhall, test, port, home), 5, f"порт {port} занят")
        expect(again.terminate() == 0, "the resumed server did not stop with 0")

        refused(serve_load.Hall(examhall, test, port, home, ["--draw", "все"]), 2,
                "--draw: нужно число вопросов (0 — все), а не «все». Справка: examhall --help.")
        missing = os.path.join(home, "Нет такого.kvt")
        refused(serve_load.Hall(examhall, missing, port, home), 3,
                f"examhall: тест «{missing}» не читается.")
    if failures:
        sys.exit("serve_exit_test:\n  " + "\n  ".join(failures))
    print("serve_exit_test: the first lines, the stop, the resumed session and each fault")


if __name__ == "__main__":
    main()
