// served_test_writer N FILE: writes a test of N questions, single and
// multiple in turn, for the runs of examhall --serve under load.
#include <QString>
#include <cstdio>
#include <cstdlib>

#include "lab/test_support/served_test.h"

int main(int argc, char* argv[]) {
    const int count = argc == 3 ? std::atoi(argv[1]) : 0;
    if (count <= 0) {
        std::fputs("usage: served_test_writer N FILE\n", stderr);
        return 2;
    }
    std::vector<lab::testing::PlainQuestion> questions;
    for (int k = 1; k <= count; ++k) {
        const std::u32string number = QString::number(k).toStdU32String();
        const bool multiple = k % 2 == 0;
        questions.push_back({multiple,
                             U"Вопрос " + number,
                             {U"первый", U"второй", U"третий", U"четвёртый"},
                             multiple ? U"13" : U"2"});
    }
    return lab::testing::WriteServedTest(QString::fromLocal8Bit(argv[2]), questions) ? 0 : 1;
}
