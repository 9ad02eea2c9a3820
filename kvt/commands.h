// The commands of kvt, apart from the command line so that tests run them.
// Each returns the exit status: 0 done, 1 something reported (nothing
// written unless --skip-unsupported), 2 a file could not be read or written.
#pragma once

#include <QString>
#include <QStringList>
#include <QTextStream>

#include "kvt/bank.h"
#include "kvt/formats/registry.h"
#include "kvt/input_text.h"

namespace kvt {

// Prints the test for a person; `withKey` marks the correct answers. Lines
// that are not complete questions go to `errors`.
int ShowTest(const QString& path, bool withKey, QTextStream& out, QTextStream& errors);

// Reports every line of the tests that the programs would not read as a
// complete question, as FILE:LINE: message (FILE:LINE:COLUMN: with a column).
int CheckTests(const QStringList& paths, QTextStream& out, QTextStream& errors);

struct ConvertOptions {
    bool skipUnsupported = false;  // write the other questions, list the skipped ones
    InputEncoding encoding = InputEncoding::Detect;
    WriterOptions writer;
};

// Reads a bank in `format` and writes the test, atomically.
int ImportBank(const BankFormat& format, const QString& input, const QString& output,
               const ConvertOptions& options, QTextStream& errors);

// Writes the test in `format`, atomically.
int ExportTest(const BankFormat& format, const QString& input, const QString& output,
               const ConvertOptions& options, QTextStream& errors);

}  // namespace kvt
