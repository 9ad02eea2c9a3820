// What the writers of the text formats share: UTF-8 text put on the device,
// and whether the device took all of it.
#pragma once

#include <QByteArray>
#include <QIODevice>
#include <QString>

#include "banks/bank.h"

namespace banks {

class TextWriter : public BankWriter {
  public:
    explicit TextWriter(QIODevice& output) : output_(output) {}

    bool finish() override { return !failed_; }

  protected:
    void put(const QString& text) {
        const QByteArray bytes = text.toUtf8();
        if (output_.write(bytes) != bytes.size()) failed_ = true;
    }

  private:
    QIODevice& output_;
    bool failed_ = false;
};

}  // namespace banks
