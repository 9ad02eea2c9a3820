// A printable sheet of a test: an A4 page of numbered questions with boxes to
// tick, and on request the answer key on a page of its own.
#pragma once

#include <QIODevice>
#include <memory>

#include "banks/bank.h"

namespace banks {

// Written only: a sheet cannot be read back into a test.
std::unique_ptr<BankWriter> MakeHtmlWriter(QIODevice& output, const WriterOptions& options);

}  // namespace banks
