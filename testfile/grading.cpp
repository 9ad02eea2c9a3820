/*
 * Grades one question by comparing its marks with the key.
 */
#include "testfile/grading.h"

#include <cstddef>

namespace testfile {

bool IsAnswerRight(bool multiple, const std::array<bool, 4>& correct,
                   const std::array<bool, 4>& marked) {
    if (multiple) return correct == marked;
    // Starts at 4, past the last index, so a key naming none returns false before marked is
    // indexed.
    std::size_t named = correct.size();
    for (std::size_t k = 0; k < correct.size(); ++k) {
        if (correct[k]) named = k;
    }
    return named < correct.size() && marked[named];
}

}  // namespace testfile
