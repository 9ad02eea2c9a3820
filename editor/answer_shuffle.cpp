#include "editor/answer_shuffle.h"

#include <algorithm>
#include <cmath>

namespace examforge {

namespace {

constexpr int AnswerCount = 4;

// Fills the answer boxes while the draws run; every box is overwritten.
const QString PlaceholderText = QString(QChar(22));

// Box number of answer k (k = 0 to 3).
int AnswerBox(int k) { return k + 1; }

void GatherCorrectTexts(const EditorView& view, bool multiAnswer, ShuffleWork& work) {
    work.correctTexts.clear();
    for (int k = 0; k < AnswerCount; ++k) {
        // A ticked box has the value 1, as the commit reads it.
        const bool marked = multiAnswer ? view.checkState(k) == 1 : view.isOptionSelected(k);
        if (marked) work.correctTexts.push_back(view.text(AnswerBox(k)));
    }
}

bool IsPlaced(const ShuffleWork& work, std::uint8_t slot) {
    return std::find(work.usedSlots.begin(), work.usedSlots.end(), slot) != work.usedSlots.end();
}

bool IsCorrect(const ShuffleWork& work, const QString& text) {
    return std::find(work.correctTexts.begin(), work.correctTexts.end(), text) !=
           work.correctTexts.end();
}

void Remark(EditorView& view, bool multiAnswer, const ShuffleWork& work) {
    for (int k = 0; k < AnswerCount; ++k) {
        const bool correct = IsCorrect(work, view.text(AnswerBox(k)));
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

void ShuffleAnswers(EditorView& view, bool multiAnswer, RandomSource& random, ShuffleWork& work) {
    GatherCorrectTexts(view, multiAnswer, work);
    for (int k = 0; k < AnswerCount; ++k) work.answerPool[k] = view.text(AnswerBox(k));
    work.usedSlots.fill(UnplacedSlot);
    random.SeedFromClock();
    for (int k = 0; k < AnswerCount; ++k) view.setText(AnswerBox(k), PlaceholderText);

    // Each box takes a slot not yet placed; a draw of a placed slot is
    // repeated. Every free slot has a positive weight, so the loop ends.
    for (int p = 1; p <= AnswerCount; ++p) {
        do {
            work.drawnSlot = DrawSlot(random.Next());
        } while (IsPlaced(work, work.drawnSlot));
        view.setText(p, work.answerPool[work.drawnSlot]);
        work.usedSlots[p - 1] = work.drawnSlot;
    }

    Remark(view, multiAnswer, work);
}

}  // namespace examforge
