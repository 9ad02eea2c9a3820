#!/usr/bin/python3
"""Times how long a program takes to paint its first window, on the X display
in $DISPLAY: from starting the process to the first drawing into a new
top-level window (X DAMAGE). The programs come in pairs, a yardstick and
the program measured against it, each as NAME=COMMAND; all run in turn, RUNS
times each, alternating, and each one's median is printed, with the measured
program's ratio to its yardstick.

    startup_probe.py RUNS YARDSTICK=COMMAND PROGRAM=COMMAND [...]
"""
import os
import select
import shlex
import signal
import statistics
import subprocess
import sys
import tempfile
import time

from Xlib import X, display
from Xlib.ext import damage

TIMEOUT_SECONDS = 20
# Windows smaller than this are the toolkit's helpers, not the program's window.
MIN_WINDOW_SIDE = 100


def time_first_paint(x, command):
    """Seconds from starting `command` to the first drawing into its window."""
    root = x.screen().root
    root.change_attributes(event_mask=X.SubstructureNotifyMask)
    x.sync()
    # Each program runs in a folder of its own, so files it leaves beside
    # itself (the editor's staging file) start anew each time.
    with tempfile.TemporaryDirectory() as folder:
        env = dict(os.environ, HOME=folder, XDG_DATA_HOME=folder, XDG_CONFIG_HOME=folder,
                   XDG_CACHE_HOME=folder)
        started = time.monotonic()
        process = subprocess.Popen(command, cwd=folder, env=env,
                                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        painted = None
        try:
            while painted is None and time.monotonic() - started < TIMEOUT_SECONDS:
                if not x.pending_events():
                    select.select([x.fileno()], [], [], 0.05)
                while painted is None and x.pending_events():
                    event = x.next_event()
                    if event.type == X.CreateNotify and event.parent == root:
                        event.window.damage_create(damage.DamageReportNonEmpty)
                        x.sync()
                    elif event.__class__.__name__ == "DamageNotify":
                        area = event.drawable_geometry
                        if min(area.width, area.height) >= MIN_WINDOW_SIDE:
                            painted = time.monotonic() - started
        finally:
            process.send_signal(signal.SIGKILL)
            process.wait()
        root.change_attributes(event_mask=0)
        x.sync()
        while x.pending_events():
            x.next_event()
    if painted is None:
        raise SystemExit(f"startup_probe: no window painted within {TIMEOUT_SECONDS} s: {command}")
    return painted


def main():
    if len(sys.argv) < 4 or len(sys.argv) % 2 != 0:
        raise SystemExit(__doc__)
    runs = int(sys.argv[1])
    programs = [argument.split("=", 1) for argument in sys.argv[2:]]
    x = display.Display()
    if not x.has_extension("DAMAGE"):
        raise SystemExit("startup_probe: the X server lacks the DAMAGE extension")
    x.damage_query_version()
    times = {name: [] for name, _ in programs}
    for _ in range(runs):
        for name, command in programs:
            times[name].append(time_first_paint(x, shlex.split(command)))
    medians = {name: statistics.median(times[name]) for name, _ in programs}
    for index, (name, _) in enumerate(programs):
        ratio = ""
        if index % 2 == 1:
            yardstick = programs[index - 1][0]
            ratio = f"  ratio to {yardstick} {medians[name] / medians[yardstick]:5.3f}"
        print(f"{name:12} median {medians[name] * 1000:7.1f} ms  "
              f"(min {min(times[name]) * 1000:.1f}, max {max(times[name]) * 1000:.1f}, "
              f"{runs} runs){ratio}")


if __name__ == "__main__":
    main()
