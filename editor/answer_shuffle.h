// The answer shuffle of the editor: moves the four answer texts into a new
// random order and makes the correct marks of the current answer mode follow
// their texts.
#pragma once

#include <QString>
#include <array>
#include <cstdint>
#include <vector>

#include "editor/editor_view.h"
#include "editor/random_source.h"

namespace examforge {

// The value of a UsedSlots entry whose answer box has nothing placed yet. It
// lies outside the slots 0 to 3, so it never equals a drawn slot.
inline constexpr std::uint8_t UnplacedSlot = 5;

// The working members of one shuffle, kept by the session between shuffles.
struct ShuffleWork {
    // CorrectTexts: the texts of the answers marked correct when the shuffle
    // starts, in box order.
    std::vector<QString> correctTexts;
    // AnswerPool: answerPool[k] is the text that stood in Text1(k + 1).
    std::array<QString, 4> answerPool;
    // UsedSlots: usedSlots[p - 1] is the pool index placed in answer box p.
    std::array<std::uint8_t, 4> usedSlots{UnplacedSlot, UnplacedSlot, UnplacedSlot, UnplacedSlot};
    // DrawnSlot: the slot of the latest draw.
    std::uint8_t drawnSlot = 0;
};

// The slot that a random value r (0 <= r < 1) draws: r * 3 rounded to the
// nearest whole number, a value exactly halfway going to the even neighbour.
// Slots 0 to 3 therefore have the weights 1, 2, 2, 1.
std::uint8_t DrawSlot(double r);

// Shuffles Text1(1) to Text1(4) of the view; the marks of the current answer
// mode (check boxes when multiAnswer, option buttons otherwise) follow their
// texts. The question box and the marks of the other mode are left alone.
void ShuffleAnswers(EditorView& view, bool multiAnswer, RandomSource& random, ShuffleWork& work);

}  // namespace examforge
