#!/usr/bin/env python3
"""What kvt --help says is what the README shows of it, and its man page
names every command, format and option that --help lists, which comes from
kvt's tables (banks/formats/registry.cpp, kvt/cli/command_table.cpp,
kvt/cli/options.cpp), and none besides.

The man page is the one the build makes from kvt/kvt.1.in, as installed.

usage: kvt_documents_test.py KVT MAN_PAGE README
"""

import difflib
import os
import re
import subprocess
import sys

import man_page

# The toolkit's own option, which the page leaves to the toolkit.
TOOLKIT_OPTIONS = {"--help-all"}
OPTION = re.compile(r"(?<![\w-])(--?[a-z][a-z-]*)")


def lines_after(text, heading):
    """The lines after the line HEADING, up to the next empty line."""
    lines = text.splitlines()
    start = lines.index(heading) + 1
    end = next((i for i in range(start, len(lines)) if not lines[i]), len(lines))
    return lines[start:end]


def listed_formats(text, command):
    found = re.search(rf"^Форматы для {command}: (.*)\.$", text, re.M)
    return set(found.group(1).split(", ")) if found else set()


def compare(where, documented, listed, failures):
    for name in sorted(listed - documented):
        failures.append(f"{where} does not name {name}, which kvt --help lists")
    for name in sorted(documented - listed):
        failures.append(f"{where} names {name}, which kvt --help does not list")


def main():
    kvt, page, readme = sys.argv[1:4]
    failures = []
    helped = subprocess.run([kvt, "--help"], capture_output=True, text=True, timeout=60)
    if helped.returncode != 0:
        print(f"FAIL: kvt --help: exit status {helped.returncode}\n{helped.stderr}")
        return 1
    help_text = helped.stdout

    with open(readme, encoding="utf-8") as f:
        shown = re.search(r"^`kvt --help`:\n\n```\n(.*?)^```$", f.read(), re.M | re.S)
    if not shown:
        failures.append("README.md: no fenced block after `kvt --help`:")
    elif shown.group(1) != help_text:
        diff = difflib.unified_diff(shown.group(1).splitlines(), help_text.splitlines(),
                                    "README.md", "kvt --help", lineterm="")
        failures.append("README.md's copy of kvt --help differs:\n" + "\n".join(diff))

    commands = {line.split()[0] for line in lines_after(help_text, "Команды:")
                if re.match(r"^  \S", line)}
    formats = listed_formats(help_text, "import") | listed_formats(help_text, "export")
    options = set()
    for line in lines_after(help_text, "Параметры:"):
        if re.match(r"^  -", line):
            options |= set(OPTION.findall(re.split(r"\s{2,}", line.strip())[0]))
    options -= TOOLKIT_OPTIONS
    if not commands or not formats or not options:
        failures.append(f"kvt --help lists no commands, formats or options:\n{help_text}")

    name = "kvt.1.in"
    synopsis = {man_page.plain(line).split()[1]
                for line in man_page.section(page, "СИНТАКСИС")
                if re.match(r"^\.B kvt \S", line)}
    compare(f"{name}, СИНТАКСИС", synopsis, commands, failures)
    described = {tag.split()[0] for _, tag in man_page.tags(man_page.section(page, "КОМАНДЫ"))}
    compare(f"{name}, КОМАНДЫ", described, commands, failures)
    compare(f"{name}, ФОРМАТЫ",
            {tag for _, tag in man_page.tags(man_page.section(page, "ФОРМАТЫ"))}, formats,
            failures)
    documented = set()
    for _, tag in man_page.tags(man_page.section(page, "ПАРАМЕТРЫ")):
        documented |= set(OPTION.findall(tag))
    compare(f"{name}, ПАРАМЕТРЫ", documented, options, failures)

    if failures:
        print("FAIL:\n  " + "\n  ".join(failures))
        return 1
    print(f"README.md and {os.path.basename(page)}: {len(commands)} commands, "
          f"{len(formats)} formats, {len(options)} options, as kvt --help")
    return 0


if __name__ == "__main__":
    sys.exit(main())
