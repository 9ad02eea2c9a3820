// Spreadsheet exports (RFC 4180): one question a record, the header
// question,answer1,answer2,answer3,answer4,correct,mode, `correct` the numbers
// of the correct answers ("2", "1 3"), `mode` 0 for one answer, 1 for several.
// Comma or semicolon separators, the latter as spreadsheets in Russian
// locales write them; the reader tells them apart by the first line. Line
// breaks inside quoted fields are CR LF, as in the texts of a question.
#pragma once

#include <QIODevice>
#include <memory>

#include "banks/bank.h"

namespace banks {

std::unique_ptr<BankReader> MakeCsvReader(InputText& input);
std::unique_ptr<BankWriter> MakeCsvWriter(QIODevice& output, const WriterOptions& options);

}  // namespace banks
