#include "editor/answer_shuffle.h"

#include <QString>
#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace examforge {

namespace {

constexpr int AnswerCount = 4;

// Fills the answer boxes while the draws run; every box is overwritten.
const QString PlaceholderText = QString(QChar(22));

// The mark of a box with nothing placed yet. It lies outside the slots 0 to 3,
// so it never equals a drawn slot.
constexpr std::uint8_t UnplacedSlot = 5;

// Box number of answer k (k = 0 to 3).
int AnswerBox(int k) { return k + 1; }

// The texts of the answers marked correct, in box order.
std::vector<QString> CorrectTexts(const EditorView& view, bool multiAnswer) {
    std::vector<QString> texts;
    for (int k = 0; k < AnswerCount; ++k) {
        // A ticked box has the value 1, as the commit reads it.
        const bool marked = multiAnswer ? view.checkState(k) == 1 : view.isOptionSelected(k);
        if (marked) texts.push_back(view.text(AnswerBox(k)));
    }
    return texts;
}

bool Contains(const auto& values, const auto& value) {
    return std::find(values.begin(), values.end(), value) != values.end();
}

void Remark(EditorView& view, bool multiAnswer, const std::vector<QString>& correctTexts) {
    for (int k = 0; k < AnswerCount; ++k) {
        const bool correct = Contains(correctTexts, view.text(AnswerBox(k)));
        if (multiAnswer) {
            view.setChecked(k, correct);
        } else if (correct) {
            // Selecting one option of the group clears the others; none is
            // cleared here, so with no correct text the options stay as they are.
            view.selectOption(k);
        }
    }
}

}  // namespace

std::uint8_t DrawSlot(double r) {
    // A source outside [0, 1) must not yield a slot beyond the pool.
    const double scaled = std::clamp(std::isnan(r) ? 0.0 : r, 0.0, 1.0) * 3.0;
    // Halves to the even neighbour, whatever the floating-point rounding mode.
    const double below = std::floor(scaled);
    const double rest = scaled - below;
    double slot = below;
    if (rest > 0.5 || (rest == 0.5 && std::fmod(below, 2.0) != 0.0)) slot += 1.0;
    return static_cast<std::uint8_t>(slot);
}

void ShuffleAnswers(EditorView& view, bool multiAnswer, RandomSource& random) {
    const std::vector<QString> correctTexts = CorrectTexts(view, multiAnswer);
    // answerPool[k] is the text that stood in Text1(k + 1).
    std::array<QString, AnswerCount> answerPool;
    for (int k = 0; k < AnswerCount; ++k) answerPool[k] = view.text(AnswerBox(k));
    // usedSlots[p - 1] is the pool index placed in answer box p.
    std::array<std::uint8_t, AnswerCount> usedSlots;
    usedSlots.fill(UnplacedSlot);
    random.SeedFromClock();
    for (int k = 0; k < AnswerCount; ++k) view.setText(AnswerBox(k), PlaceholderText);

    // Each box takes a slot not yet placed; a draw of a placed slot is
    // repeated. Every free slot has a positive weight, so the loop ends.
    for (int p = 1; p <= AnswerCount; ++p) {
        std::uint8_t drawnSlot = 0;
        do {
            drawnSlot = DrawSlot(random.Next());
        } while (Contains(usedSlots, drawnSlot));
        view.setText(p, answerPool[drawnSlot]);
        usedSlots[p - 1] = drawnSlot;
    }

    Remark(view, multiAnswer, correctTexts);
}

}  // namespace examforge
