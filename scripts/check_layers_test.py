#!/usr/bin/env python3
"""The layer check on small trees of its own: each kind of use across the
rooms' walls, planted once, fails naming its file and line; allowed uses pass."""

import os
import subprocess
import sys
import tempfile
import textwrap
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import check_layers  # noqa: E402  (beside this file)

CHECK = os.path.join(os.path.dirname(os.path.abspath(__file__)), "check_layers.py")


def rooms_document(cells=None):
    """The rooms table of docs/architecture.md, a row for each room of the
    check's table, each saying what the check does unless `cells` says else."""
    cells = cells or {}
    rows = [
        "# Architecture",
        "",
        "## The rooms",
        "",
        "| Room | What it is | May use |",
        "|------|------------|---------|",
    ]
    for room in check_layers.ARROWS:
        rows.append(f"| `{room}/` | a room | {cells.get(room, check_layers.uses_text(room))} |")
    return "\n".join(rows + ["", "More text."]) + "\n"


# A tree that keeps every arrow: each room uses what it may.
SOUND_TREE = {
    "testfile/record.h": "#pragma once\n",
    "testfile/record.cpp": '#include "testfile/record.h"\n',
    "qtcommon/dialog_filter.h": '#include "testfile/record.h"\n',
    "editor/editor_session.h": '#include "qtcommon/dialog_filter.h"\n#include "editor/staging_places.h"\n',
    "editor/editor_session.cpp": '#include "editor/editor_session.h"\n#include "editor/staging_file.h"\n',
    "editor/staging_places.h": "#pragma once\n",
    "editor/staging_file.h": '#include "editor/staging_places.h"\n',
    "editor/staging_file.cpp": '#include "editor/staging_file.h"\n',
    "editor/test_support/fake_view.h": '#include "editor/editor_session.h"\n',
    "editor/tests/session_test.cpp": textwrap.dedent(
        """\
        #include "editor/test_support/fake_view.h"
        #include "qtcommon/test_support/printer.h"
        #include "local_helper.h"
        """
    ),
    "editor/tests/local_helper.h": "#pragma once\n",
    "editor/fuzz/session_fuzzer.cpp": '#include "fuzzing/require.h"\n',
    "editor/CMakeLists.txt": textwrap.dedent(
        """\
        add_library(editor_core STATIC editor_session.cpp)
        target_link_libraries(editor_core PUBLIC testfile
            qtcommon)
        """
    ),
    "editor/tests/CMakeLists.txt": "target_link_libraries(t PRIVATE editor_core qtcommon_test_support)\n",
    "qtcommon/test_support/printer.h": "#pragma once\n",
    "qtcommon/test_support/CMakeLists.txt": "add_library(qtcommon_test_support STATIC a.cpp)\n",
    "qtcommon/CMakeLists.txt": "add_library(qtcommon STATIC a.cpp)\n",
    "testfile/CMakeLists.txt": "add_library(testfile STATIC record.cpp)\n",
    "runner/CMakeLists.txt": "add_library(runner_core STATIC a.cpp)\nadd_executable(examdesk main.cpp)\n",
    "fuzzing/require.h": "#pragma once\n",
    "tests/end_to_end_test.cpp": '#include "runner/quiz_session.h"\n#include "editor/test_support/fake_view.h"\n',
    "tests/CMakeLists.txt": textwrap.dedent(
        """\
        add_executable(e2e end_to_end_test.cpp)
        target_link_libraries(e2e PRIVATE editor_core runner_core)
        target_compile_definitions(e2e PRIVATE FILES="${PROJECT_SOURCE_DIR}/testfile/damaged")
        target_compile_definitions(e2e PRIVATE RUNNER="$<TARGET_FILE:examdesk>")
        add_dependencies(e2e examdesk)
        """
    ),
    # The packaging's tests run the programs without using their code.
    "packaging/tests/CMakeLists.txt": "add_test(NAME v COMMAND $<TARGET_FILE:examdesk>)\n",
    "docs/architecture.md": rooms_document(),
    "testfile/damaged/empty.kvt": "",
    # Angled includes of a room are read as quoted ones; the system's are not.
    "runner/quiz_session.h": '#include "testfile/record.h"\n#include <testfile/record.h>\n#include <QString>\n#include <gtest/gtest.h>\n',
}


def run(tree):
    with tempfile.TemporaryDirectory() as root:
        for path, text in tree.items():
            os.makedirs(os.path.join(root, os.path.dirname(path)), exist_ok=True)
            with open(os.path.join(root, path), "w", encoding="utf-8") as file:
                file.write(text)
        done = subprocess.run(
            [sys.executable, CHECK, root], capture_output=True, text=True, check=False
        )
        return done.returncode, done.stdout


def planted(path, text):
    tree = dict(SOUND_TREE)
    tree[path] = tree.get(path, "") + text
    return tree


class LayerCheckTest(unittest.TestCase):
    def test_a_tree_that_keeps_the_arrows_passes(self):
        self.assertEqual(run(SOUND_TREE), (0, ""))

    def test_each_crossing_fails_naming_its_file_and_line(self):
        cases = [
            # The shared layer knows a program.
            ("qtcommon/dialog_filter.h", '#include "editor/editor_session.h"\n',
             "qtcommon/dialog_filter.h:2:", "qtcommon/ may not use editor/"),
            # One program includes another.
            ("editor/editor_session.cpp", '#include "runner/quiz_session.h"\n',
             "editor/editor_session.cpp:3:", "editor/ may not use runner/"),
            # The library below everything includes a room above it.
            ("testfile/record.cpp", '#include "qtcommon/dialog_filter.h"\n',
             "testfile/record.cpp:2:", "testfile/ may not use qtcommon/"),
            # A program's own code includes its tests' support.
            ("editor/staging_file.cpp", '#include "editor/test_support/fake_view.h"\n',
             "editor/staging_file.cpp:2:", "editor/ itself uses the checks"),
            # A benchmark uses what lies in the tests folder, not in test_support.
            ("editor/bench/bench.cpp", '#include "editor/tests/local_helper.h"\n',
             "editor/bench/bench.cpp:1:", "what checks share goes into test_support/"),
            # A program's tests use another program's test support.
            ("editor/tests/session_test.cpp", '#include "runner/test_support/fake.h"\n',
             "editor/tests/session_test.cpp:4:", "editor/ may not use runner/"),
            # A CMake source path into another program, from the root and relative.
            ("editor/tests/CMakeLists.txt",
             "add_executable(t ${PROJECT_SOURCE_DIR}/runner/test_support/files.cpp)\n",
             "editor/tests/CMakeLists.txt:2:", "editor/ may not use runner/"),
            ("qtcommon/CMakeLists.txt", "target_sources(qtcommon PRIVATE ../editor/window_layout.h)\n",
             "qtcommon/CMakeLists.txt:2:", "qtcommon/ may not use editor/"),
            # A linked target of another program, on a later line of the call.
            ("editor/tests/CMakeLists.txt", "target_link_libraries(u PRIVATE\n    runner_core)\n",
             "editor/tests/CMakeLists.txt:3:", "links runner_core: editor/ may not use runner/"),
            # A folder that the table does not know.
            ("gadgets/gadget.cpp", '#include "testfile/record.h"\n',
             "gadgets/gadget.cpp:1:", "the room gadgets/ is not in the table"),
            # Fuzzing support is for fuzzers only.
            ("editor/staging_file.cpp", '#include "fuzzing/require.h"\n',
             "editor/staging_file.cpp:2:", "editor/ itself uses the checks"),
            # One program includes another in angle brackets.
            ("editor/editor_session.cpp", "#include <runner/quiz_session.h>\n",
             "editor/editor_session.cpp:3:", "#include <runner/quiz_session.h>: editor/ may not use runner/"),
            # A program's tests run another program, by its file or by depending on it.
            ("editor/tests/CMakeLists.txt", "add_test(NAME u COMMAND $<TARGET_FILE:examdesk>)\n",
             "editor/tests/CMakeLists.txt:2:", "$<TARGET_FILE:examdesk>: editor/ may not use runner/"),
            ("editor/tests/CMakeLists.txt", "add_dependencies(t\n    examdesk)\n",
             "editor/tests/CMakeLists.txt:3:", "depends on examdesk: editor/ may not use runner/"),
            # The packaging's tests run the programs, but its own build does not,
            # and its tests do not link them.
            ("packaging/CMakeLists.txt", "add_custom_target(p COMMAND $<TARGET_FILE_DIR:examdesk>)\n",
             "packaging/CMakeLists.txt:1:", "$<TARGET_FILE_DIR:examdesk>: packaging/ may not use runner/"),
            ("packaging/tests/CMakeLists.txt", "target_link_libraries(v PRIVATE runner_core)\n",
             "packaging/tests/CMakeLists.txt:2:", "links runner_core: packaging/ may not use runner/"),
            # An include folder of the whole tree would show every room to the compiler.
            ("runner/CMakeLists.txt", "target_include_directories(runner_core\n    PUBLIC ${PROJECT_SOURCE_DIR})\n",
             "runner/CMakeLists.txt:4:", "${PROJECT_SOURCE_DIR}: an include folder of the whole tree"),
            ("testfile/CMakeLists.txt", "include_directories(${CMAKE_SOURCE_DIR}/)\n",
             "testfile/CMakeLists.txt:2:", "${CMAKE_SOURCE_DIR}/: an include folder of the whole tree"),
        ]
        for path, text, place, reason in cases:
            with self.subTest(path=path, text=text):
                code, output = run(planted(path, text))
                self.assertEqual(code, 1, output)
                lines = output.splitlines()
                self.assertEqual(len(lines), 1, output)
                self.assertTrue(lines[0].startswith(place), output)
                self.assertIn(reason, lines[0])

    def test_a_rooms_table_of_the_documents_that_says_otherwise_fails_naming_its_row(self):
        table_line = 7 + list(check_layers.ARROWS).index("editor")
        cases = [
            # A row that says less, or more, than the check's table.
            (rooms_document({"editor": "`testfile`"}),
             f"docs/architecture.md:{table_line}: the row of editor/ says it may use `testfile`;"),
            (rooms_document({"editor": "`testfile`, `qtcommon`, `runner`"}),
             f"docs/architecture.md:{table_line}: the row of editor/"),
            # The packaging's tests run the programs, and its row says so.
            (rooms_document({"packaging": "nothing"}), "the row of packaging/ says it may use nothing;"),
            # A room the table lacks, and one the check holds that the table lacks.
            (rooms_document().replace("| `tests/` |", "| `gadgets/` |"),
             "the room `gadgets/` is not in the table of scripts/check_layers.py"),
            # No table at all.
            ("# Architecture\n", 'docs/architecture.md: no table under "## The rooms"'),
        ]
        for document, reason in cases:
            with self.subTest(reason=reason):
                tree = dict(SOUND_TREE)
                tree["docs/architecture.md"] = document
                code, output = run(tree)
                self.assertEqual(code, 1, output)
                self.assertIn(reason, output)
        tree = dict(SOUND_TREE)
        tree["docs/architecture.md"] = rooms_document().replace("| `tests/` |", "| `gadgets/` |")
        self.assertIn(f"docs/architecture.md:5: no row for tests/", run(tree)[1])

    def test_a_table_of_rooms_that_does_not_hold_together_is_named_by_its_row(self):
        self.assertEqual(check_layers.table_faults(), [])
        arrows = {"base": [], "middle": ["base"], "top": ["middle"], "side": ["nowhere"]}
        self.assertEqual(
            check_layers.table_faults(arrows, {"fuzz": ["fuzzing"]}, {"top": ["base"]}),
            [
                "scripts/check_layers.py: side uses nowhere/, which has no row",
                "scripts/check_layers.py: fuzz/ of every room uses fuzzing/, which has no row",
                "scripts/check_layers.py: top/ may use middle/, which may use base/,"
                " but top/ may not use base/",
            ],
        )

    def test_two_pairs_of_one_folder_that_depend_on_each_other_fail(self):
        tree = planted("editor/staging_file.h", '#include "editor/editor_session.h"\n')
        code, output = run(tree)
        self.assertEqual(code, 1)
        self.assertEqual(
            sorted(line.split(": ")[0] for line in output.splitlines()),
            ["editor/editor_session.cpp:2", "editor/staging_file.h:2"],
        )
        self.assertIn("editor/editor_session and editor/staging_file depend on each other", output)

    def test_a_longer_cycle_of_pairs_fails_at_each_of_its_arrows(self):
        tree = dict(SOUND_TREE)
        tree["kvt/a.h"] = '#include "kvt/b.h"\n'
        tree["kvt/b.cpp"] = '#include "kvt/c.h"\n'
        tree["kvt/c.h"] = '#include "kvt/a.h"\n'
        code, output = run(tree)
        self.assertEqual(code, 1)
        self.assertEqual(
            sorted(line.split(": ")[0] for line in output.splitlines()),
            ["kvt/a.h:1", "kvt/b.cpp:1", "kvt/c.h:1"],
        )


if __name__ == "__main__":
    unittest.main()
