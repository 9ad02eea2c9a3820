/*
 * Checks IsAnswerRight against a table of question modes, keys and marks, each row with the
 * verdict expected. A single-answer question is judged by the last answer its key names, while a
 * multiple-answer question needs the marks to equal the key in all four places. One loop runs the
 * rows, which share no state, so they can be added or reordered freely.
 */
#include "testfile/grading.h"

#include <gtest/gtest.h>

namespace testfile {
namespace {

using Flags = std::array<bool, 4>;

struct Case {
    const char* what;
    bool multiple;
    Flags correct;
    // What the person answering chose, laid out like `correct` so that equal positions mean the
    // same answer.
    Flags marked;
    bool right;
};

TEST(GradingTest, MarksAgainstTheKey) {
    const Case cases[] = {
        {"single, the named answer",
         false,
         {false, true, false, false},
         {false, true, false, false},
         true},
        {"single, another answer",
         false,
         {false, true, false, false},
         {true, false, false, false},
         false},
        {"single, a key that names none", false, {}, {true, false, false, false}, false},
        {"single, the last named counts",
         false,
         {true, false, true, false},
         {false, false, true, false},
         true},
        {"single, not the earlier named",
         false,
         {true, false, true, false},
         {true, false, false, false},
         false},
        {"multiple, every mark matches",
         true,
         {true, false, true, false},
         {true, false, true, false},
         true},
        {"multiple, one missing",
         true,
         {true, false, true, false},
         {true, false, false, false},
         false},
        {"multiple, one too many",
         true,
         {true, false, false, false},
         {true, true, false, false},
         false},
        {"multiple, none named, none marked", true, {}, {}, true},
    };
    // With answers 1 and 3 both named in single mode, marking 3 is right and marking 1 is wrong.
    // The row's text goes into the failure message, since all rows share one test.
    for (const Case& c : cases) {
        EXPECT_EQ(IsAnswerRight(c.multiple, c.correct, c.marked), c.right) << c.what;
    }
}

}  // namespace
}  // namespace testfile
