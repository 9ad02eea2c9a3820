// The controls both windows show a question in, addressed by index: the text
// boxes Text1(0), the question, and Text1(1) to Text1(4), its answers; the
// marks Option1(k) and Check1(k), k = 0 to 3, of answer k + 1.
#pragma once

namespace qtcommon {

inline constexpr int QuestionBox = 0;
inline constexpr int BoxCount = 5;
inline constexpr int MarkCount = 4;

}  // namespace qtcommon
