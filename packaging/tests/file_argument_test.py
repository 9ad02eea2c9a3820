#!/usr/bin/env python3
"""Both programs open the test file named by their first argument once their
window shows, and ignore further arguments and unknown options.

Copies each program into a folder of its own (the editor keeps its staging
file beside itself there) and starts it offscreen with a test file, a second
file and an unknown option; the window-probe plugin inside it reports the
question box and the answer boxes once a question is on screen.

usage: file_argument_test.py PROBE_PLUGIN PROGRAM...
"""

import os
import shutil
import signal
import subprocess
import sys
import tempfile
import time

QUESTION = ["Единица силы?", "Ньютон", "Джоуль", "Ватт", "Паскаль"]


def stored_line(texts, correct):
    """The stored line of a single-answer question."""
    record = "0" + "".join(text + "*" for text in texts) + correct + "*"
    return bytes(code - 5 for code in record.encode("cp1251")) + b"\r\n"


def probe_report(program, arguments, work, plugins):
    """What the probe saw in the program's window, or the failure."""
    report = os.path.join(work, os.path.basename(program) + ".report")
    env = dict(os.environ)
    env.update({
        "QT_QPA_PLATFORM": "offscreen",
        "QT_PLUGIN_PATH": plugins,
        "QT_QPA_GENERIC_PLUGINS": "examforgeprobe",
        "EXAMFORGE_PROBE_OUTPUT": report,
        "XDG_DATA_HOME": os.path.join(work, "data"),
        "XDG_RUNTIME_DIR": work,
    })
    log = open(os.path.join(work, os.path.basename(program) + ".log"), "w+b")
    process = subprocess.Popen([program] + arguments, env=env, stdout=log,
                               stderr=subprocess.STDOUT, start_new_session=True)
    try:
        deadline = time.monotonic() + 60
        while process.poll() is None and time.monotonic() < deadline:
            if os.path.exists(report) and os.path.getsize(report) > 0:
                with open(report, encoding="utf-8") as f:
                    return f.read().splitlines(), None
            time.sleep(0.1)
        log.seek(0)
        return None, (f"no question on screen (exit status {process.poll()}):\n"
                      + log.read().decode("utf-8", "replace"))
    finally:
        if process.poll() is None:
            os.killpg(process.pid, signal.SIGKILL)
            process.wait()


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
            lines, failure = probe_report(copy, [test_file, other_file, "--unknown"], work,
                                          os.path.dirname(plugins))
            if failure:
                failures.append(f"{name}: {failure}")
            elif lines[4:9] != QUESTION:
                failures.append(f"{name} shows {lines[4:9]}, not {QUESTION}")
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
