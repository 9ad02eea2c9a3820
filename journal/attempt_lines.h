// The lines of an attempt file, one compact JSON object each, ended by LF: a
// header, one line for each graded question, and an end line.
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QDateTime>
#include <QString>
#include <cstdint>

#include "journal/attempt.h"

namespace journal {

// The first line of every file of an attempt. An attempt that went on in
// another folder has a file there too, whose header has the next part.
struct AttemptHeader {
    QString id;
    int part = 1;
    QString testName;
    Candidate candidate;
    QDateTime start;
    // Keys that readers before them pass over, written only when not empty
    // (initialised, so that the headers written without them say nothing of
    // them).
    QString schoolClass{};
    QString gradedBy{};
    QString mark{};  // "5" to "2"
};

// How every header line begins: its keys are written in alphabetical order.
// A file that holds no more than the start of it was cut off by a crash while
// it was being made.
inline constexpr char HeaderStart[] = "{\"attempt\":\"";

// Each line, ended by LF.
QByteArray HeaderLine(const AttemptHeader& header);
QByteArray QuestionLine(const GradedQuestion& question);
QByteArray FinishedLine(std::int64_t right, std::int64_t wrong, const QString& share,
                        const QDateTime& time);
QByteArray CutShortLine(const QDateTime& time);

// The digits of the answers of a mask (bit 0 answer 1), ascending, as a
// question's key and marks are written; and the mask of such digits.
QString AnswerDigitsText(unsigned mask);
unsigned AnswerMask(const QString& digits);

// How a line failed to read.
enum class LineFault {
    None,
    Foreign,       // not the first line of an attempt file
    LaterVersion,  // the header of a version this reader does not know
    Damaged,       // not a line of this format
};

class SharedTexts;

// Reads a header line (without its LF) into header; its names are shared
// through texts where given.
LineFault ReadHeaderLine(QByteArrayView line, AttemptHeader& header, SharedTexts* texts = nullptr);

// Reads a question or end line (without its LF) into the attempt: a question
// is added, an end line sets its ending. A line after an end line, and a
// question whose line is not past the last one's, are damaged. A question's
// digest is shared through texts where given.
LineFault ReadBodyLine(QByteArrayView line, Attempt& attempt, SharedTexts* texts = nullptr);

}  // namespace journal
