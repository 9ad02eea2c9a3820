"""Reading the sections of a man page as the tests compare them: the tags of
its .TP and .TQ paragraphs as plain text, with the depth of .RS they lie in.
"""

import gzip
import re
import shlex

# The escapes the pages use, as the reader sees them.
ESCAPES = [(r"\(em", "—"), (r"\(sr", "√"), (r"\-", "-"), (r"\&", ""), (r"\e", "\\")]
FONT = re.compile(r"\\f[BIRP]")
# Macros that set their arguments in alternating fonts, without spaces.
ALTERNATING = {".BR", ".RB", ".BI", ".IB", ".IR", ".RI"}


def plain(line):
    """The text that a request or a text line of the page shows."""
    if line.startswith("."):
        macro, _, rest = line.partition(" ")
        words = shlex.split(rest.replace("\\", "\\\\"), posix=True)
        line = ("" if macro in ALTERNATING else " ").join(words)
    line = FONT.sub("", line)
    for escape, text in ESCAPES:
        line = line.replace(escape, text)
    return line


def section(path, name):
    """The lines of section NAME of the page at PATH (compressed or not),
    without its .SH line."""
    lines, inside = [], False
    opened = gzip.open if path.endswith(".gz") else open
    with opened(path, "rt", encoding="utf-8") as page:
        for line in page.read().splitlines():
            if line.startswith(".SH"):
                inside = plain(line) == name
                continue
            if inside:
                lines.append(line)
    return lines


def tags(lines):
    """(depth, tag) of each .TP and .TQ paragraph, depth counting .RS."""
    found, depth, tag_next = [], 0, False
    for line in lines:
        if tag_next:
            found.append((depth, plain(line)))
            tag_next = False
        elif line.startswith((".TP", ".TQ")):
            tag_next = True
        elif line.startswith(".RS"):
            depth += 1
        elif line.startswith(".RE"):
            depth -= 1
    return found
