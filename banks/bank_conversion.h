// Moving a bank's questions into a test and a test's into a bank, by the
// rules every program keeps: a question that either side refuses is a
// problem at its line; unless skipping, nothing is written then; a line that
// is not in the input's encoding, or a damaged input, writes nothing; a test
// of no question is not written. The caller puts the output in its place
// only when the conversion says it may (ConversionEnd::Written).
#pragma once

#include <QIODevice>
#include <functional>
#include <optional>

#include "banks/bank.h"
#include "banks/formats/registry.h"
#include "banks/input_text.h"
#include "banks/refusal.h"

namespace banks {

// A question or line that was not carried over, where it starts in the input.
struct BankProblem {
    int line = 0;
    Refusal refusal;
};

// Told of each problem as the conversion meets it, so that a long bank's
// problems can be said as they come.
using ProblemSink = std::function<void(const BankProblem&)>;

enum class ConversionEnd {
    Written,      // the output holds every question carried over: keep it
    Refused,      // a question was refused and skipping was not asked for
    NotText,      // a line not in the input's encoding, or the input damaged
    NoQuestion,   // a test would hold no question
    WriteFailed,  // the output device failed
};

struct Conversion {
    ConversionEnd end = ConversionEnd::Written;
    int written = 0;                     // the questions carried over
    int refused = 0;                     // the problems met, skipped when skipping
    std::optional<DecodingFault> fault;  // for NotText
};

struct ConversionRules {
    bool skipUnsupported = false;  // write the other questions
    bool needsQuestion = false;    // the output is a test, which needs a question
};

// Moves every question from the reader to the writer. `text`, when the input
// is decoded text, ends the conversion at its first fault.
Conversion ConvertQuestions(BankReader& reader, BankWriter& writer, const DeviceInputText* text,
                            ConversionRules rules, const ProblemSink& problems);

// A bank in `format` (which must read) into a test written to `output`.
// Telling the encoding may read `input` twice: it must be seekable.
Conversion ImportBank(const BankFormat& format, QIODevice& input, InputEncoding encoding,
                      QIODevice& output, bool skipUnsupported, const ProblemSink& problems);

// A test read from `input` into a bank in `format` written to `output`.
Conversion ExportTest(const BankFormat& format, QIODevice& input, QIODevice& output,
                      const WriterOptions& options, bool skipUnsupported,
                      const ProblemSink& problems);

}  // namespace banks
