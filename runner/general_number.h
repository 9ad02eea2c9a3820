// A double in the general number format: at most 15 significant digits,
// always plain decimal notation (never an exponent), no trailing zeros, no
// grouping of thousands, and the given decimal separator.
#pragma once

#include <QString>

namespace examdesk {

QString FormatGeneralNumber(double value, const QString& decimalSeparator);

}  // namespace examdesk
