#!/usr/bin/env python3
"""Writes test files of megabyte lines into FOLDER, the corpus of the line
reader's long-line run in scripts/fuzz.sh: they are made from a sound record
of the corpus rather than kept as files of their own.

- long_question_crlf.kvt: the first record of two_records_crlf.kvt with its
  question repeated to 3 MiB, then the second record, both ended by CR LF;
- long_line_cut.kvt: 1 MiB of that question with no separator, cut short by
  a lone CR.

Usage: make_long_lines.py FOLDER
"""
import pathlib
import sys

MIB = 1024 * 1024
SEPARATOR = b"%"  # how "*" is stored


def main() -> None:
    folder = pathlib.Path(sys.argv[1])
    corpus = pathlib.Path(__file__).resolve().parent / "corpus"
    first, second = (corpus / "two_records_crlf.kvt").read_bytes().split(b"\r\n")[:2]
    mode, rest = first[:1], first[1:]
    question, answers = rest.split(SEPARATOR, 1)
    long_question = (question * (3 * MIB // len(question) + 1))[: 3 * MIB]
    (folder / "long_question_crlf.kvt").write_bytes(
        mode + long_question + SEPARATOR + answers + b"\r\n" + second + b"\r\n")
    (folder / "long_line_cut.kvt").write_bytes(mode + long_question[:MIB] + b"\r")


if __name__ == "__main__":
    main()
