"""Starting a program offscreen with a toolkit plugin that reports what its
window shows, for the packaging tests that look at the built windows."""

import os
import signal
import subprocess
import time


def probe_report(program, arguments, work, plugins, plugin, output_variable):
    """The lines the plugin `plugin` (from the folder `plugins`) wrote about
    the program's window into the file that `output_variable` names, once
    there are any; or None and the program's output when none came within a
    minute. The program runs with a data folder in `work`, and is ended
    after."""
    name = os.path.basename(program)
    report = os.path.join(work, name + ".report")
    env = dict(os.environ)
    env.update({
        "QT_QPA_PLATFORM": "offscreen",
        "QT_PLUGIN_PATH": plugins,
        "QT_QPA_GENERIC_PLUGINS": plugin,
        output_variable: report,
        "XDG_DATA_HOME": os.path.join(work, "data"),
        "XDG_RUNTIME_DIR": work,
    })
    log = open(os.path.join(work, name + ".log"), "w+b")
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
        return None, (f"exit status {process.poll()}:\n"
                      + log.read().decode("utf-8", "replace"))
    finally:
        if process.poll() is None:
            os.killpg(process.pid, signal.SIGKILL)
            process.wait()
        log.close()
