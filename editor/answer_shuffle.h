// The answer shuffle of the editor: moves the four answer texts into a new
// random order and makes the correct marks of the current answer mode follow
// their texts.
#pragma once

#include <cstdint>

#include "editor/editor_view.h"
#include "editor/random_source.h"

namespace examforge {

// The slot that a random value r (0 <= r < 1) draws: r * 3 rounded to the
// nearest whole number, a value exactly halfway going to the even neighbour.
// Slots 0 to 3 therefore have the weights 1, 2, 2, 1.
std::uint8_t DrawSlot(double r);

// Shuffles Text1(1) to Text1(4) of the view; the marks of the current answer
// mode (check boxes when multiAnswer, option buttons otherwise) follow their
// texts. The question box and the marks of the other mode are left alone.
void ShuffleAnswers(EditorView& view, bool multiAnswer, RandomSource& random);

}  // namespace examforge
