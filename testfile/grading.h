// The rule that grades a candidate's marks against a question's key, the
// same for the runner on a seat and for the teacher's server.
#pragma once

#include <array>

namespace testfile {

// Answer n is marked[n - 1], and correct[n - 1] when the key names it.
// Multiple answers: right when every mark matches the key. A single answer:
// right when the answer the key names is marked; a key that names none
// (all false) makes every answer wrong. Where a key names several for a
// single answer, the last one counts, as the runner reads it.
bool IsAnswerRight(bool multiple, const std::array<bool, 4>& correct,
                   const std::array<bool, 4>& marked);

}  // namespace testfile
