// The plain multiple-choice text of learning platforms: the question on one
// line, the answers "A." (or "A)") to "D.", then "ANSWER: B"; a blank line
// between questions. One correct answer only, texts on one line.
#pragma once

#include <QIODevice>
#include <memory>

#include "banks/bank.h"

namespace banks {

std::unique_ptr<BankReader> MakeAikenReader(InputText& input);
std::unique_ptr<BankWriter> MakeAikenWriter(QIODevice& output, const WriterOptions& options);

}  // namespace banks
