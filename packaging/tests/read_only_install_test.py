#!/usr/bin/env python3
"""An editor installed into a folder its user cannot write (as /usr/bin is)
keeps its staging file in the user's data folder and commits questions there.

Installs a copy of the project into a temporary prefix, takes the write
permission away and starts the installed editor offscreen, as an unprivileged
user (nobody, when the test runs as root: root could write the folder anyway).
The editor-driver plugin types one question and commits it; the test then
finds its stored line in a file of the fallback folder.

usage: read_only_install_test.py CMAKE BUILD_DIR DRIVER_PLUGIN
"""

import os
import shutil
import signal
import stat
import subprocess
import sys
import tempfile
import time

SKIP = 77  # ctest's SKIP_RETURN_CODE for this test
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


def main():
    cmake, build_dir, driver = sys.argv[1:4]
    as_nobody = os.geteuid() == 0
    user_prefix = []
    if as_nobody:
        setpriv = shutil.which("setpriv")
        if setpriv is None:
            print("SKIP: running as root, and setpriv (util-linux) is missing to drop to nobody")
            return SKIP
        user_prefix = [setpriv, f"--reuid={NOBODY}", f"--regid={NOBODY}", "--clear-groups", "--"]

    work = tempfile.mkdtemp(prefix="examforge-read-only-")
    os.chmod(work, 0o755)
    editor = None
    try:
        prefix = os.path.join(work, "prefix")
        subprocess.run([cmake, "--install", build_dir, "--prefix", prefix],
                       check=True, stdout=subprocess.DEVNULL)
        plugins = os.path.join(work, "plugins")
        os.makedirs(os.path.join(plugins, "generic"))
        shutil.copy(driver, os.path.join(plugins, "generic"))
        for path in walk(work):
            os.chmod(path, os.stat(path).st_mode | stat.S_IRGRP | stat.S_IROTH
                     | (stat.S_IXGRP | stat.S_IXOTH if os.path.isdir(path) else 0))
        make_read_only(prefix)
        bin_dir = os.path.join(prefix, "bin")

        # Without this the test would show nothing: the program's folder must
        # really refuse the user the editor runs as.
        probe = subprocess.run(user_prefix + ["test", "-w", bin_dir])
        if probe.returncode == 0:
            print(f"SKIP: {bin_dir} stays writable for this user even without write permission")
            return SKIP

        home = owned_folder(os.path.join(work, "home"), as_nobody)
        data_home = os.path.join(home, "data")
        env = dict(os.environ)
        env.update({
            "HOME": home,
            "XDG_DATA_HOME": data_home,
            "XDG_CONFIG_HOME": os.path.join(home, "config"),
            "XDG_CACHE_HOME": os.path.join(home, "cache"),
            "XDG_RUNTIME_DIR": owned_folder(os.path.join(work, "runtime"), as_nobody),
            "QT_QPA_PLATFORM": "offscreen",
            "QT_PLUGIN_PATH": plugins,
            "QT_QPA_GENERIC_PLUGINS": "examforgedriver",
            "EXAMFORGE_DRIVER_TEXTS": "\n".join(QUESTION),
        })
        log = open(os.path.join(work, "editor.log"), "w+b")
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
        if os.path.exists(os.path.join(bin_dir, "ASD.txt")):
            failures.append("a staging file appeared in the read-only program folder")
        if failures:
            print("FAIL:\n  " + "\n  ".join(failures) + "\neditor output:\n" + output)
            return 1
        print(f"the installed editor in read-only {bin_dir} committed to {found[0]}")
        return 0
    finally:
        if editor is not None and editor.poll() is None:
            os.killpg(editor.pid, signal.SIGKILL)
            editor.wait()
        make_writable(work)
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
