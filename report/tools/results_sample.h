// A sample test with generated attempts at it, written as the runner's
// journal writes them: for the results report's benchmark, its memory check,
// its print check and the picture of it in the README.
#pragma once

#include <QString>

namespace report {

// Writes FOLDER/Пробный тест.kvt and, in FOLDER/Пробный тест.results, one
// attempt file for each attempt: candidates of varied ability, most attempts
// finished, some cut short or still open. The same start of the random numbers gives the same
// files. Returns the test's path, or an empty text when a file could not be written.
QString WriteResultsSample(const QString& folder, int questions, int attempts,
                           unsigned randomStart = 1);

}  // namespace report
