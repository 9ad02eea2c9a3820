// The commands of kvt, apart from the command line so that tests run them.
// Each returns the exit status: 0 done, 1 something reported (nothing
// written unless --skip-unsupported), 2 a file could not be read or written.
// A path "-" is standard input, an output "-" standard output.
#pragma once

#include <QString>
#include <QStringList>
#include <QTextStream>

#include "banks/bank.h"
#include "banks/formats/registry.h"
#include "banks/input_text.h"

namespace kvt {

using banks::BankFormat;
using banks::InputEncoding;
using banks::WriterOptions;

// Prints the test for a person; `withKey` marks the correct answers. Lines
// that are not complete questions go to `errors`.
int ShowTest(const QString& path, bool withKey, QTextStream& out, QTextStream& errors);

// Reports every line of the tests that the programs would not read as a
// complete question, as FILE:LINE: message (FILE:LINE:COLUMN: with a column),
// and a test of no complete question, as FILE: message.
int CheckTests(const QStringList& paths, QTextStream& out, QTextStream& errors);

struct ConvertOptions {
    bool skipUnsupported = false;  // write the other questions, list the skipped ones
    InputEncoding encoding = InputEncoding::Detect;
    WriterOptions writer;
};

// Reads a bank in `format` and writes the test, atomically; a bank of no
// question that a test can hold, or one with a line that is not text in its
// encoding, writes nothing. With skipping, says how many questions were
// written and how many skipped.
int ImportBank(const BankFormat& format, const QString& input, const QString& output,
               const ConvertOptions& options, QTextStream& errors);

// Writes the test in `format`, atomically. A sheet without a title given is
// titled by the test's file name without its extension.
int ExportTest(const BankFormat& format, const QString& input, const QString& output,
               const ConvertOptions& options, QTextStream& errors);

}  // namespace kvt
