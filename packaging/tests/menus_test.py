#!/usr/bin/env python3
"""The man page of each windowed program names every menu of its window and
every item of each menu, with its shortcut, in their order, and nothing
besides: section МЕНЮ, a menu's caption as a paragraph's tag and its items'
tags, "CAPTION (SHORTCUT)", indented under it (.RS), a submenu's likewise. The menus are read from
the window itself, which makes them from its layout table: the menu probe
plugin reports them once the window shows.

usage: menus_test.py MENU_PROBE_PLUGIN MAN_FOLDER PROGRAM...
"""

import difflib
import os
import shutil
import sys
import tempfile

import man_page
import probe_run


def window_menus(program, work, plugins):
    """The menus the program's window shows, one line a menu or item as the
    page's tags read ("Файл", "Файл / Создать (Ctrl+N)"), or the failure."""
    name = os.path.basename(program)
    folder = os.path.join(work, name)
    os.makedirs(folder)
    # A copy of its own: the editor keeps its staging file beside itself.
    program = shutil.copy(program, folder)
    lines, failure = probe_run.probe_report(program, [], work, plugins, "examforgemenus",
                                            "EXAMFORGE_MENU_OUTPUT")
    if failure:
        return None, "no menu bar shown (" + failure.replace(":\n", "):\n", 1)
    return [as_tag(line) for line in lines], None


def as_tag(line):
    """A line of the probe's report, "PATH\tSHORTCUT", as the page's tags
    read."""
    path, _, shortcut = line.partition("\t")
    return f"{path} ({shortcut})" if shortcut else path


def page_menus(page):
    """The menus the page names, as window_menus gives them: each tag below
    the tags of the menus it is indented under."""
    found, above = [], []
    for depth, tag in man_page.tags(man_page.section(page, "МЕНЮ")):
        # A menu's own tag carries no shortcut.
        above = above[:depth]
        found.append(" / ".join(above + [tag]))
        above.append(tag)
    return found


def main():
    probe, man_folder = sys.argv[1:3]
    programs = sys.argv[3:]
    work = tempfile.mkdtemp(prefix="examforge-menus-")
    try:
        plugins = os.path.join(work, "plugins", "generic")
        os.makedirs(plugins)
        shutil.copy(probe, plugins)
        failures = []
        for program in programs:
            name = os.path.basename(program)
            shown, failure = window_menus(program, work, os.path.dirname(plugins))
            if failure:
                failures.append(f"{name}: {failure}")
                continue
            page = os.path.join(man_folder, f"{name}.1")
            named = page_menus(page)
            if named != shown:
                diff = difflib.unified_diff(shown, named, f"{name}'s window",
                                            f"packaging/man/{name}.1, МЕНЮ", lineterm="")
                failures.append(f"{name}.1 names other menus than the window shows:\n"
                                + "\n".join(diff))
            else:
                print(f"{name}.1: {len(shown)} menus and items, as the window shows")
        if failures:
            print("FAIL:\n  " + "\n  ".join(failures))
            return 1
        return 0
    finally:
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
