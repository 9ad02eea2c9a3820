// The question-bank formats by name, the name kvt's command line gives.
#pragma once

#include <QIODevice>
#include <QString>
#include <memory>
#include <span>

#include "banks/bank.h"

namespace banks {

using ReaderFactory = std::unique_ptr<BankReader> (*)(InputText& input);
using WriterFactory = std::unique_ptr<BankWriter> (*)(QIODevice& output,
                                                      const WriterOptions& options);

struct BankFormat {
    const char* name;
    ReaderFactory makeReader;  // nullptr for a format that is only written
    WriterFactory makeWriter;
};

// Every format, in the order --help lists them.
std::span<const BankFormat> BankFormats();

// The format of that name; nullptr when there is none.
const BankFormat* FindBankFormat(const QString& name);

}  // namespace banks
