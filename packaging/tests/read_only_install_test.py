#!/usr/bin/env python3
"""An installed editor keeps its staging file in the user's data folder and
commits questions there: run by a user who can write its folder (root in
/usr/bin), and in a folder its user cannot write. The installed hall opens a
test there too, and writes nothing beside itself.

Installs two copies of the project into temporary prefixes and starts each
installed editor offscreen: one as the user running the test, the other
after its write permission was taken away, as an unprivileged user (nobody,
when the test runs as root: root could write the folder anyway). The
editor-driver plugin types one question and commits it; the test then finds
its stored line in a file of the fallback folder and no staging file beside
the program. The window-probe plugin tells that the hall shows the questions
of the test it was given.

usage: read_only_install_test.py CMAKE BUILD_DIR DRIVER_PLUGIN WINDOW_PROBE_PLUGIN
"""

import os
import shutil
import signal
import stat
import subprocess
import sys
import tempfile
import time

import probe_run

NOBODY = 65534

QUESTION = ["Столица России?", "Москва", "Казань", "Омск", "Тверь"]


def stored_line(texts, correct):
    """The line that the editor appends for a single-answer question."""
    record = "0" + "".join(text + "*" for text in texts) + correct + "*"
    return bytes(code - 5 for code in record.encode("cp1251")) + b"\r\n"


def walk(root):
    yield root
    for folder, names, files in os.walk(root):
        for name in names + files:
            yield os.path.join(folder, name)


def make_read_only(root):
    for path in walk(root):
        if not os.path.islink(path):
            os.chmod(path, os.stat(path).st_mode & ~(stat.S_IWUSR | stat.S_IWGRP | stat.S_IWOTH))


def make_writable(root):
    for path in walk(root):
        if not os.path.islink(path):
            os.chmod(path, os.stat(path).st_mode | stat.S_IWUSR)


def owned_folder(path, as_nobody):
    os.makedirs(path, mode=0o700)
    if as_nobody:
        os.chown(path, NOBODY, NOBODY)
    return path


def files_holding(folder, content):
    found = []
    for path in walk(folder):
        if os.path.isfile(path):
            try:
                with open(path, "rb") as f:
                    if f.read() == content:
                        found.append(path)
            except OSError:
                pass
    return found


def run_installed_editor(work, name, bin_dir, driver_plugins, user_prefix, as_nobody):
    """Starts the installed editor in bin_dir with a home of its own, lets
    the driver commit a question and gives the failures seen."""
    home = owned_folder(os.path.join(work, name, "home"), as_nobody)
    data_home = os.path.join(home, "data")
    env = dict(os.environ)
    env.update({
        "HOME": home,
        "XDG_DATA_HOME": data_home,
        "XDG_CONFIG_HOME": os.path.join(home, "config"),
        "XDG_CACHE_HOME": os.path.join(home, "cache"),
        "XDG_RUNTIME_DIR": owned_folder(os.path.join(work, name, "runtime"), as_nobody),
        "QT_QPA_PLATFORM": "offscreen",
        "QT_PLUGIN_PATH": driver_plugins,
        "QT_QPA_GENERIC_PLUGINS": "examforgedriver",
        "EXAMFORGE_DRIVER_TEXTS": "\n".join(QUESTION),
    })
    editor = None
    try:
        log = open(os.path.join(work, name, "editor.log"), "w+b")
        editor = subprocess.Popen(user_prefix + [os.path.join(bin_dir, "examforge")],
                                  env=env, stdout=log, stderr=subprocess.STDOUT,
                                  start_new_session=True)

        expected = stored_line(QUESTION, "1")
        fallback = os.path.join(data_home, "examforge")
        deadline = time.monotonic() + 60
        while True:
            log.seek(0)
            output = log.read().decode("utf-8", "replace")
            found = files_holding(fallback, expected) if os.path.isdir(fallback) else []
            running = editor.poll() is None
            if (found and "committed" in output) or not running or time.monotonic() > deadline:
                break
            time.sleep(0.1)

        failures = []
        if not running:
            failures.append(f"the installed editor ended with {editor.returncode}")
        if len(found) != 1:
            failures.append(f"no single file in {fallback} holds the committed line {expected!r}; "
                            f"there: {sorted(walk(fallback)) if os.path.isdir(fallback) else []}")
        if "committed" not in output:
            failures.append("the driver did not commit the question")
        beside = [entry for entry in os.listdir(bin_dir) if entry.startswith("ASD")]
        if beside:
            failures.append(f"a staging file appeared in the program folder: {beside}")
        if failures:
            failures.append("editor output:\n" + output)
        else:
            print(f"{name}: the installed editor in {bin_dir} committed to {found[0]}")
        return failures
    finally:
        if editor is not None and editor.poll() is None:
            os.killpg(editor.pid, signal.SIGKILL)
            editor.wait()


def run_installed_hall(work, name, bin_dir, plugins, user_prefix, as_nobody):
    """Starts the installed hall in bin_dir on a test of one question and
    gives the failures seen: its table of questions must show it, and no
    file appear beside the program."""
    own = owned_folder(os.path.join(work, name, "hall"), as_nobody)
    os.chmod(own, 0o755)
    test_file = os.path.join(own, "тест.kvt")
    with open(test_file, "wb") as f:
        f.write(stored_line(QUESTION, "1"))
    os.chmod(test_file, 0o644)
    before = sorted(os.listdir(bin_dir))
    command = user_prefix + [os.path.join(bin_dir, "examhall"), test_file]
    lines, failure = probe_run.probe_report(command[0], command[1:], own, plugins,
                                            "examforgeprobe", "EXAMFORGE_PROBE_OUTPUT")
    failures = []
    expected = ["1", QUESTION[0], "один", "1"]
    if failure:
        failures.append(f"{name}: the installed hall shows no question ({failure}")
    elif lines[4:] != expected:
        failures.append(f"{name}: the installed hall shows {lines[4:]}, not {expected}")
    if sorted(os.listdir(bin_dir)) != before:
        failures.append(f"{name}: files appeared beside the installed hall: {os.listdir(bin_dir)}")
    if not failures:
        print(f"{name}: the installed hall in {bin_dir} shows «{lines[5]}»")
    return failures


def main():
    cmake, build_dir, driver, window_probe = sys.argv[1:5]
    as_nobody = os.geteuid() == 0
    nobody_prefix = None
    if as_nobody:
        setpriv = shutil.which("setpriv")
        if setpriv is not None:
            nobody_prefix = [setpriv, f"--reuid={NOBODY}", f"--regid={NOBODY}", "--clear-groups",
                             "--"]

    work = tempfile.mkdtemp(prefix="examforge-read-only-")
    os.chmod(work, 0o755)
    try:
        plugins = os.path.join(work, "plugins")
        os.makedirs(os.path.join(plugins, "generic"))
        shutil.copy(driver, os.path.join(plugins, "generic"))
        shutil.copy(window_probe, os.path.join(plugins, "generic"))
        prefixes = {}
        for name in ("writable", "read-only"):
            prefixes[name] = os.path.join(work, name, "prefix")
            subprocess.run([cmake, "--install", build_dir, "--prefix", prefixes[name]],
                           check=True, stdout=subprocess.DEVNULL)
        for path in walk(work):
            os.chmod(path, os.stat(path).st_mode | stat.S_IRGRP | stat.S_IROTH
                     | (stat.S_IXGRP | stat.S_IXOTH if os.path.isdir(path) else 0))

        # An installed copy whose folder its user can write, as /usr/bin for
        # root: it still keeps no file beside itself.
        writable_bin = os.path.join(prefixes["writable"], "bin")
        failures = run_installed_editor(work, "writable", writable_bin, plugins, [], False)
        failures += run_installed_hall(work, "writable", writable_bin, plugins, [], False)

        # One in a folder that refuses its user, run as nobody when the test
        # runs as root, since root could write the folder anyway.
        make_read_only(prefixes["read-only"])
        read_only_bin = os.path.join(prefixes["read-only"], "bin")
        user_prefix = nobody_prefix if as_nobody else []
        if user_prefix is None:
            print("read-only: skipped, running as root and setpriv (util-linux) is missing")
        elif subprocess.run(user_prefix + ["test", "-w", read_only_bin]).returncode == 0:
            print(f"read-only: skipped, {read_only_bin} stays writable for this user")
        else:
            failures += run_installed_editor(work, "read-only", read_only_bin, plugins,
                                             user_prefix, as_nobody)
            failures += run_installed_hall(work, "read-only", read_only_bin, plugins,
                                           user_prefix, as_nobody)
        if failures:
            print("FAIL:\n  " + "\n  ".join(failures))
            return 1
        return 0
    finally:
        make_writable(work)
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
