// The lines of a bank as its readers take them.
#pragma once

#include <QString>
#include <optional>

#include "kvt/bank.h"

namespace kvt {

// The next line, without the byte order mark that may start the first one.
inline std::optional<QString> ReadBankLine(InputText& input) {
    std::optional<QString> line = input.readLine();
    if (line && input.lineNumber() == 1 && line->startsWith(QChar(0xFEFF))) line->remove(0, 1);
    return line;
}

}  // namespace kvt
