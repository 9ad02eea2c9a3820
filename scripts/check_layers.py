#!/usr/bin/env python3
"""Keeps the rooms of the source tree apart.

    scripts/check_layers.py [--arrows] [ROOT]

Reads every C++ file and CMakeLists.txt under ROOT (the checkout by default)
and fails, naming file and line, on any include, CMake source path or linked
target that goes from one room to another along an arrow the table below
does not hold, and on any two header-and-source pairs of one folder that
depend on each other. Prints nothing and exits 0 when the tree keeps them.
--arrows prints the uses across rooms that the tree makes, allowed or not.
"""

import os
import re
import sys

# The rooms and the rooms each may use. A room is a top-level folder.
ARROWS = {
    "testfile": [],
    "qtcommon": ["testfile"],
    "journal": ["testfile", "qtcommon"],
    "editor": ["testfile", "qtcommon"],
    "runner": ["testfile", "qtcommon", "journal"],
    # Question banks: their formats, decoders and the test file as a bank.
    "banks": ["testfile"],
    # The teacher's report on the attempts at a test.
    "report": ["testfile", "qtcommon", "journal", "banks"],
    "kvt": ["testfile", "qtcommon", "journal", "banks", "report"],
    "packaging": [],
    "scripts": [],
    # What the fuzzers of every room share.
    "fuzzing": [],
    # The bare windows the programs' start-up is measured against.
    "startup": ["qtcommon", "editor", "runner"],
    # Tests that span programs.
    "tests": [
        "testfile", "qtcommon", "journal", "banks", "report", "editor", "runner", "kvt",
        "fuzzing", "scripts",
    ],
}

# What the checks of a room (its tests/, bench/ and fuzz/ folders) may use
# beside what the room itself may use.
CHECK_ARROWS = {"fuzz": ["fuzzing"]}

# The folders of a room that hold its checks; test_support/ is what its
# tests, benchmarks and fuzzers share, and what the checks of the rooms
# above it may use too.
CHECK_FOLDERS = {"tests", "bench", "fuzz", "test_support"}
SUPPORT_FOLDER = "test_support"

# Rooms that are checks as a whole.
CHECK_ROOMS = {"tests", "fuzzing", "startup"}

SKIPPED = {".git", "scripts", "docs"}
SOURCE_SUFFIXES = (".h", ".hpp", ".cpp", ".cc", ".c")

INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"')
SOURCE_PATH = re.compile(
    r"\$\{(?:PROJECT_SOURCE_DIR|CMAKE_SOURCE_DIR|CMAKE_CURRENT_LIST_DIR"
    r"|CMAKE_CURRENT_SOURCE_DIR)\}/([A-Za-z0-9_./-]+)|(?<![\w/$}])((?:\.\./)+[A-Za-z0-9_./-]+)"
)
TARGET_DEFINITION = re.compile(r"\badd_(?:library|executable)\s*\(\s*([A-Za-z0-9_.+-]+)")
LINK = re.compile(r"\btarget_link_libraries\s*\(")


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


def fault(source, target):
    """Why `source` may not use `target`, or None when it may."""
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
    if target.room not in allowed:
        return f"{source.room}/ may not use {target.room}/"
    return None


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

    def use(self, path, line, source, target, what):
        if source.room and target.room and source.room != target.room:
            self.arrows.add((source.check_root or source.room, target.check_root or target.room))
        why = fault(source, target)
        if why:
            self.report(path, line, f"{what}: {why}")

    def check_source(self, path):
        source = Place(rooted(self.root, path))
        stem = os.path.splitext(os.path.basename(path))[0]
        for number, line in enumerate(read_lines(path), start=1):
            match = INCLUDE.match(line)
            if not match:
                continue
            target = Place(included_path(self.root, path, match.group(1)))
            self.use(path, number, source, target, f'#include "{match.group(1)}"')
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
        for number, arguments in calls(lines, LINK):
            for word in re.finditer(r"[^\s()]+", arguments):
                name = word.group(0)
                if word.start() > 0 and name in targets:
                    line = number + arguments.count("\n", 0, word.start())
                    self.use(path, line, source, Place(targets[name]), f"links {name}")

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
        return self.faults


def main():
    arguments = sys.argv[1:]
    arrows = "--arrows" in arguments
    arguments = [argument for argument in arguments if argument != "--arrows"]
    root = arguments[0] if arguments else os.path.join(os.path.dirname(__file__), "..")
    check = Check(root)
    faults = check.run()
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
