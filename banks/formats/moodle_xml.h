// Moodle XML, the learning platform's question format: its multichoice
// questions, read and written.
#pragma once

#include <QIODevice>
#include <memory>

#include "banks/bank.h"

namespace banks {

// Reads <question type="multichoice"> elements of a <quiz> as they come: the
// text of <questiontext> and of every <answer> (HTML turned into plain text,
// by the element's format), <single> and the answers' "fraction". Categories
// are passed over; questions of other types are refused.
std::unique_ptr<BankReader> MakeMoodleXmlReader(InputText& input);

// Writes a <quiz> with the texts as plain text ("plain_text"), which keeps
// every character and line break of a test; single-answer questions give the
// correct answer 100 %, multiple-answer ones share 100 % among the correct
// answers and take 100 % off for each wrong one.
std::unique_ptr<BankWriter> MakeMoodleXmlWriter(QIODevice& output, const WriterOptions& options);

}  // namespace banks
