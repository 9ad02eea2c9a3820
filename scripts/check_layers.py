#!/usr/bin/env python3
"""Keeps the rooms of the source tree apart.

    scripts/check_layers.py [--arrows | --cmake-arrows] [ROOT]

Reads every C++ file and CMakeLists.txt under ROOT (the checkout by default)
and fails, naming file and line, on any include (quoted, or angled with a
room's name), CMake source path, linked target or target used by its file
($<TARGET_FILE:...>, add_dependencies) that goes from one room to another
along an arrow the table below does not hold, on an include folder of the
whole tree, on any two header-and-source pairs of one folder that depend on
each other, and on a rooms table in docs/architecture.md that says otherwise
than the table below. Prints nothing and exits 0 when the tree keeps them.
--arrows prints the uses across rooms that the tree makes, allowed or not.
--cmake-arrows prints the folders each room's targets see, for
scripts/rooms.cmake, which makes the compiler keep the rooms too.
"""

import os
import re
import sys

# The rooms and the rooms each may use. A room is a top-level folder. A room
# that may use another may use all that one may: its headers include theirs.
ARROWS = {
    "testfile": [],
    "qtcommon": ["testfile"],
    "journal": ["testfile", "qtcommon"],
    "editor": ["testfile", "qtcommon"],
    # The runner, and its client of a test served by the lab's server.
    "runner": ["testfile", "qtcommon", "journal", "lab"],
    # Question banks: their formats, decoders and the test file as a bank.
    "banks": ["testfile"],
    # The teacher's report on the attempts at a test.
    "report": ["testfile", "qtcommon", "journal", "banks"],
    "kvt": ["testfile", "qtcommon", "journal", "banks", "report"],
    # The teacher's server of a test over the lab network.
    "lab": ["testfile", "qtcommon", "journal"],
    # The teacher's window over a test's attempts, the report and the banks,
    # and the lab's server it starts.
    "hall": ["testfile", "qtcommon", "journal", "banks", "report", "lab"],
    "packaging": [],
    "scripts": [],
    # What the fuzzers of every room share.
    "fuzzing": [],
    # The bare windows the programs' start-up is measured against.
    "startup": ["testfile", "qtcommon", "journal", "editor", "runner", "lab"],
    # Tests that span programs.
    "tests": [
        "testfile", "qtcommon", "journal", "banks", "report", "editor", "runner", "kvt",
        "hall", "lab", "fuzzing", "scripts",
    ],
}

# What the checks of a room (its tests/, bench/ and fuzz/ folders) may use
# beside what the room itself may use.
CHECK_ARROWS = {"fuzz": ["fuzzing"]}

# The rooms whose programs the checks of a room run, by their files
# ($<TARGET_FILE:...>), beside the rooms it may use: running a program uses
# none of its code.
CHECKS_RUN = {"packaging": ["editor", "runner", "hall", "kvt"], "lab": ["hall", "kvt"]}

# The document that shows these tables to people: its rooms table must say
# what they say.
DOCUMENT = "docs/architecture.md"
DOCUMENT_SECTION = "## The rooms"

# The folders of a room that hold its checks; test_support/ is what its
# tests, benchmarks and fuzzers share, and what the checks of the rooms
# above it may use too.
CHECK_FOLDERS = {"tests", "bench", "fuzz", "test_support"}
SUPPORT_FOLDER = "test_support"

# Rooms that are checks as a whole.
CHECK_ROOMS = {"tests", "fuzzing", "startup"}

SKIPPED = {".git", "scripts", "docs"}
# Folders skipped wherever they are: what npm installs for a room's checks.
SKIPPED_ANYWHERE = {"node_modules"}
SOURCE_SUFFIXES = (".h", ".hpp", ".cpp", ".cc", ".c")

INCLUDE = re.compile(r'^\s*#\s*include\s*(?:"([^"]+)"|<([^>]+)>)')
SOURCE_PATH = re.compile(
    r"\$\{(?:PROJECT_SOURCE_DIR|CMAKE_SOURCE_DIR|CMAKE_CURRENT_LIST_DIR"
    r"|CMAKE_CURRENT_SOURCE_DIR)\}/([A-Za-z0-9_./-]+)|(?<![\w/$}])((?:\.\./)+[A-Za-z0-9_./-]+)"
)
TARGET_DEFINITION = re.compile(r"\badd_(?:library|executable)\s*\(\s*([A-Za-z0-9_.+-]+)")
LINK = re.compile(r"\btarget_link_libraries\s*\(")
# A target used by its file: the program a test runs, a plugin it loads.
TARGET_FILE = re.compile(r"\$<TARGET_\w*FILE\w*:([A-Za-z0-9_.+-]+)>")
DEPENDENCIES = re.compile(r"\badd_dependencies\s*\(")
INCLUDE_FOLDERS = re.compile(r"\b(?:target_)?include_directories\s*\(")
# The whole tree as an include folder would let a target see every room.
WHOLE_TREE = re.compile(r"^\$\{(?:PROJECT_SOURCE_DIR|CMAKE_SOURCE_DIR)\}/?$")


class Place:
    """Where a path lies: its room, and the check folder of it, if any."""

    def __init__(self, relative):
        self.relative = relative
        parts = relative.split("/")
        self.room = parts[0] if len(parts) > 1 else None
        at = next((i for i, part in enumerate(parts[1:-1], 1) if part in CHECK_FOLDERS), None)
        self.check = parts[at] if at is not None else None
        # The check folder itself, e.g. runner/tests for runner/tests/data/a.h.
        self.check_root = "/".join(parts[: at + 1]) if at is not None else None
        if self.check is None and self.room in CHECK_ROOMS:
            self.check = "tests"
            self.check_root = self.room

    def is_check(self):
        return self.check is not None

    def is_support(self):
        return self.check == SUPPORT_FOLDER

    def folder(self):
        return os.path.dirname(self.relative)


def fault(source, target, by_file=False):
    """Why `source` may not use `target`, or None when it may; `by_file` when
    it only uses the built file of a target, e.g. runs a program."""
    if source.room is None or target.room is None:
        return None
    if source.room not in ARROWS:
        return f"the room {source.room}/ is not in the table of scripts/check_layers.py"
    if target.room not in ARROWS:
        return f"the room {target.room}/ is not in the table of scripts/check_layers.py"
    if target.is_check() and not source.is_check():
        return f"{source.room}/ itself uses the checks in {target.folder()}/"
    if target.is_check() and not target.is_support() and target.room not in CHECK_ROOMS:
        if source.check_root != target.check_root:
            return (
                f"{source.check_root or source.folder()}/ uses {target.check_root}/;"
                " what checks share goes into test_support/"
            )
    if source.room == target.room:
        return None
    allowed = list(ARROWS[source.room])
    if source.check is not None:
        allowed += CHECK_ARROWS.get(source.check, [])
        if by_file:
            allowed += CHECKS_RUN.get(source.room, [])
    if target.room not in allowed:
        return f"{source.room}/ may not use {target.room}/"
    return None


def table_faults(arrows=None, check_arrows=None, checks_run=None):
    """Where the tables above do not hold together: a room named that has no
    row, or a room that may use another but not all that one may use (the
    compiler shows it those rooms too, since the other's headers include
    theirs)."""
    arrows = ARROWS if arrows is None else arrows
    check_arrows = CHECK_ARROWS if check_arrows is None else check_arrows
    checks_run = CHECKS_RUN if checks_run is None else checks_run
    faults = []
    named = [(room, used) for room, uses in arrows.items() for used in uses]
    named += [(f"{check}/ of every room", used) for check, uses in check_arrows.items() for used in uses]
    named += [(f"the checks of {room}", used) for room, uses in checks_run.items() for used in uses]
    for who, used in named:
        if used not in arrows:
            faults.append(f"scripts/check_layers.py: {who} uses {used}/, which has no row")
    for room, uses in arrows.items():
        for used in uses:
            for further in arrows.get(used, []):
                if further != room and further not in uses:
                    faults.append(
                        f"scripts/check_layers.py: {room}/ may use {used}/, which may use"
                        f" {further}/, but {room}/ may not use {further}/"
                    )
    return faults


def uses_text(room):
    """What a room may use, as the rooms table of the documents says it."""
    text = ", ".join(f"`{used}`" for used in ARROWS[room]) or "nothing"
    runs = CHECKS_RUN.get(room)
    if runs:
        text += "; its tests run the programs of " + ", ".join(f"`{used}`" for used in runs)
    return text


def table_cells(line):
    return [cell.strip() for cell in line.strip().strip("|").split("|")]


def document_faults(root):
    """Where the rooms table of the documents says otherwise than ARROWS: a
    row of its own for every room, its last column what the room may use."""
    path = os.path.join(root, DOCUMENT)
    if not os.path.exists(path):
        return [f"{DOCUMENT}: missing; it holds the table of the rooms"]
    lines = read_lines(path)
    start = next((i for i, line in enumerate(lines) if line.strip() == DOCUMENT_SECTION), None)
    header = None
    if start is not None:
        header = next((i for i in range(start, len(lines)) if lines[i].startswith("|")), None)
    if header is None:
        return [f"{DOCUMENT}: no table under \"{DOCUMENT_SECTION}\""]
    faults = []
    shown = set()
    for number in range(header + 2, len(lines)):
        if not lines[number].startswith("|"):
            break
        cells = table_cells(lines[number])
        room = re.fullmatch(r"`([^`/]+)/?`", cells[0])
        place = f"{DOCUMENT}:{number + 1}"
        if not room or room.group(1) not in ARROWS:
            faults.append(f"{place}: the room {cells[0]} is not in the table of scripts/check_layers.py")
            continue
        room = room.group(1)
        shown.add(room)
        if cells[-1] != uses_text(room):
            faults.append(
                f"{place}: the row of {room}/ says it may use {cells[-1]};"
                f" scripts/check_layers.py says {uses_text(room)}"
            )
    for room in ARROWS:
        if room not in shown:
            faults.append(
                f"{DOCUMENT}:{header + 1}: no row for {room}/, which scripts/check_layers.py holds"
            )
    return faults


def views():
    """The folders a room's targets see, by name: the room's own code sees the
    room and the rooms it may use; its checks of a kind that may use more see
    those too (ROOM-fuzz). Made alike for every room, so that a new room
    needs only its row."""
    found = []
    for room, uses in ARROWS.items():
        seen = [room] + uses
        found.append((room, seen))
        for check, more in CHECK_ARROWS.items():
            wider = list(seen)
            for extra in more:
                wider += [r for r in [extra] + ARROWS[extra] if r not in wider]
            if wider != seen:
                found.append((f"{room}-{check}", wider))
    return found


def cmake_arrows():
    """The views as CMake reads them (scripts/rooms.cmake)."""
    found = views()
    lines = [
        "# Made by scripts/check_layers.py --cmake-arrows from its table.",
        f"set(EXAMFORGE_ROOMS {' '.join(ARROWS)})",
        f"set(EXAMFORGE_CHECK_FOLDERS {' '.join(sorted(CHECK_FOLDERS))})",
        f"set(EXAMFORGE_VIEWS {' '.join(name for name, _ in found)})",
    ]
    lines += [f"set(EXAMFORGE_VIEW_{name} {' '.join(seen)})" for name, seen in found]
    return "\n".join(lines)


def rooted(root, path):
    return os.path.relpath(os.path.normpath(path), root).replace(os.sep, "/")


def walk(root):
    for folder, folders, files in os.walk(root):
        relative = rooted(root, folder)
        folders[:] = sorted(
            f
            for f in folders
            if not (relative == "." and (f in SKIPPED or f.startswith("build")))
            and not f.startswith(".")
            and f not in SKIPPED_ANYWHERE
        )
        for name in sorted(files):
            yield os.path.join(folder, name)


def included_path(root, path, included):
    """The included file as a path from the root: beside the including file
    when it is there, else from the root, as the build's include path has it."""
    beside = os.path.join(os.path.dirname(path), included)
    if os.path.exists(beside):
        return rooted(root, beside)
    return os.path.normpath(included).replace(os.sep, "/")


def read_lines(path):
    with open(path, encoding="utf-8", errors="replace") as file:
        return file.read().split("\n")


def strip_cmake_comments(lines):
    return [re.sub(r"#.*", "", line) for line in lines]


def calls(lines, pattern):
    """Each call that `pattern` opens: its line number and its argument text,
    over as many lines as its parentheses take."""
    text = "\n".join(lines)
    for match in pattern.finditer(text):
        depth, end = 1, match.end()
        while end < len(text) and depth:
            depth += {"(": 1, ")": -1}.get(text[end], 0)
            end += 1
        yield text.count("\n", 0, match.start()) + 1, text[match.end() : end - 1]


class Check:
    def __init__(self, root):
        self.root = os.path.abspath(root)
        self.faults = []
        # The folder-local pairs each pair depends on: (folder, stem) -> {stem: (file, line)}.
        self.pair_uses = {}
        # Every use across rooms that the tree makes, for --arrows.
        self.arrows = set()

    def report(self, path, line, text):
        self.faults.append(f"{rooted(self.root, path)}:{line}: {text}")

    def use(self, path, line, source, target, what, by_file=False):
        if source.room and target.room and source.room != target.room:
            self.arrows.add((source.check_root or source.room, target.check_root or target.room))
        why = fault(source, target, by_file)
        if why:
            self.report(path, line, f"{what}: {why}")

    def check_source(self, path):
        source = Place(rooted(self.root, path))
        stem = os.path.splitext(os.path.basename(path))[0]
        for number, line in enumerate(read_lines(path), start=1):
            match = INCLUDE.match(line)
            if not match:
                continue
            quoted, angled = match.groups()
            if quoted is not None:
                target = Place(included_path(self.root, path, quoted))
                written = f'#include "{quoted}"'
            else:
                # The compiler looks for <...> on the include folders only;
                # those that name no room are the system's and the toolkit's.
                if angled.split("/")[0] not in ARROWS:
                    continue
                target = Place(os.path.normpath(angled).replace(os.sep, "/"))
                written = f"#include <{angled}>"
            self.use(path, number, source, target, written)
            target_stem = os.path.splitext(os.path.basename(target.relative))[0]
            if target.folder() == source.folder() and target_stem != stem:
                uses = self.pair_uses.setdefault((source.folder(), stem), {})
                uses.setdefault(target_stem, (path, number))

    def cmake_targets(self, paths):
        """Each target of the build and the folder of the CMakeLists.txt that makes it."""
        targets = {}
        for path in paths:
            text = "\n".join(strip_cmake_comments(read_lines(path)))
            for match in TARGET_DEFINITION.finditer(text):
                targets[match.group(1)] = rooted(self.root, path)
        return targets

    def check_cmake(self, path, targets):
        source = Place(rooted(self.root, path))
        lines = strip_cmake_comments(read_lines(path))
        for number, line in enumerate(lines, start=1):
            for match in SOURCE_PATH.finditer(line):
                from_root, relative = match.group(1), match.group(2)
                if from_root is not None and "CURRENT" not in match.group(0):
                    target_path = from_root
                else:
                    beside = os.path.join(os.path.dirname(path), from_root or relative)
                    target_path = rooted(self.root, beside)
                if target_path.startswith(".."):
                    self.report(path, number, f"{match.group(0)}: a path outside the tree")
                    continue
                if os.path.isdir(os.path.join(self.root, target_path)):
                    target_path += "/"
                self.use(path, number, source, Place(target_path), match.group(0))
        for verb, pattern in (("links", LINK), ("depends on", DEPENDENCIES)):
            for number, arguments in calls(lines, pattern):
                for word in re.finditer(r"[^\s()]+", arguments):
                    name = word.group(0)
                    if word.start() > 0 and name in targets:
                        line = number + arguments.count("\n", 0, word.start())
                        self.use(path, line, source, Place(targets[name]), f"{verb} {name}",
                                 by_file=verb == "depends on")
        for number, line in enumerate(lines, start=1):
            for match in TARGET_FILE.finditer(line):
                name = match.group(1)
                if name in targets:
                    self.use(path, number, source, Place(targets[name]), match.group(0),
                             by_file=True)
        for number, arguments in calls(lines, INCLUDE_FOLDERS):
            for word in re.finditer(r"[^\s()]+", arguments):
                if WHOLE_TREE.match(word.group(0)):
                    line = number + arguments.count("\n", 0, word.start())
                    self.report(
                        path,
                        line,
                        f"{word.group(0)}: an include folder of the whole tree shows every"
                        " room; each target sees its room's folder (scripts/rooms.cmake)",
                    )

    def check_pair_cycles(self):
        """A pair (a header and its source) that depends, through pairs of its
        own folder, on a pair that depends back on it."""
        reported = set()
        for (folder, start) in sorted(self.pair_uses):
            path = self.cycle_from(folder, start)
            if not path:
                continue
            cycle = frozenset(path)
            if cycle in reported:
                continue
            reported.add(cycle)
            names = " -> ".join(path + [path[0]])
            for stem, next_stem in zip(path, path[1:] + path[:1]):
                file, line = self.pair_uses[(folder, stem)][next_stem]
                self.report(
                    file,
                    line,
                    f"{folder}/{stem} and {folder}/{next_stem} depend on each other ({names})",
                )

    def cycle_from(self, folder, start):
        """The shortest cycle of pairs through `start`, as its list of stems."""
        paths = [[start]]
        seen = {start}
        while paths:
            next_paths = []
            for path in paths:
                for stem in sorted(self.pair_uses.get((folder, path[-1]), {})):
                    if stem == start:
                        return path
                    if stem not in seen:
                        seen.add(stem)
                        next_paths.append(path + [stem])
            paths = next_paths
        return None

    def run(self):
        files = list(walk(self.root))
        cmake_files = [path for path in files if os.path.basename(path) == "CMakeLists.txt"]
        targets = self.cmake_targets(cmake_files)
        for path in files:
            if path.endswith(SOURCE_SUFFIXES):
                self.check_source(path)
        for path in cmake_files:
            self.check_cmake(path, targets)
        self.check_pair_cycles()
        self.faults += document_faults(self.root)
        return self.faults


def main():
    arguments = sys.argv[1:]
    arrows = "--arrows" in arguments
    table = table_faults()
    if "--cmake-arrows" in arguments:
        if table:
            print("\n".join(table), file=sys.stderr)
            return 1
        print(cmake_arrows())
        return 0
    arguments = [argument for argument in arguments if argument != "--arrows"]
    root = arguments[0] if arguments else os.path.join(os.path.dirname(__file__), "..")
    check = Check(root)
    faults = table + check.run()
    if arrows:
        for source, target in sorted(check.arrows):
            print(f"{source} -> {target}")
        return 0
    for line in faults:
        print(line)
    if faults:
        print(f"check_layers: {len(faults)} use(s) across the rooms' walls", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
