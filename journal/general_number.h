// A double in the general number format: at most 15 significant digits,
// always plain decimal notation (never an exponent), no trailing zeros, no
// grouping of thousands, and the given decimal separator.
#pragma once

#include <QString>
#include <cstdint>

namespace journal {

QString FormatGeneralNumber(double value, const QString& decimalSeparator);

// The share of right answers as the runner shows it at the end and the
// journal keeps it: the percentage in that format cut to five characters,
// then "%" ("66,66%"). Every result of an attempt is said so, wherever it
// was graded.
QString ShareText(std::int64_t right, std::int64_t wrong, const QString& decimalSeparator);

}  // namespace journal
