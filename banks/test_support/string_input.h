// Input text held in memory, for the tests: a bank given as one string,
// split into lines as a file of it would be read.
#pragma once

#include <QString>

#include "banks/bank.h"

namespace banks {

// Lines end at LF or CR LF; a last line without a line ending is still a
// line. A byte order mark that starts the text is no part of it.
class StringInput : public InputText {
  public:
    explicit StringInput(QString text) : text_(std::move(text)) {}

    std::optional<QString> readLine() override;
    int lineNumber() const override { return line_; }

  private:
    QString text_;
    qsizetype position_ = 0;
    int line_ = 0;
};

}  // namespace banks
