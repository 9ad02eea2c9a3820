// GIFT, the learning platform's plain-text question format: its
// multiple-choice questions, read and written.
#pragma once

#include <QIODevice>
#include <memory>

#include "banks/bank.h"

namespace banks {

// Questions are separated by blank lines and may span several lines; "//"
// lines are comments; a "::title::" and "#" feedback are read and dropped.
// "=" marks the correct answer of a single-answer question; "~%50%" weights
// make a question with several correct answers (every answer of positive
// weight is correct). Other kinds of GIFT question are refused.
std::unique_ptr<BankReader> MakeGiftReader(InputText& input);

// One question a paragraph, titled "Вопрос N"; line breaks in texts as "\n";
// "[plain]" before a question whose texts hold "<" or "&", which the platform
// would otherwise read as HTML.
std::unique_ptr<BankWriter> MakeGiftWriter(QIODevice& output, const WriterOptions& options);

}  // namespace banks
