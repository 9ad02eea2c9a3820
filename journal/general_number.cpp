/*
 * Turns a double into plain decimal text by letting std::to_chars round it and then placing the
 * separator by hand from the exponent, and builds the percentage text of a result by cutting that
 * text short.
 */
#include "journal/general_number.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <string>
#include <system_error>

namespace journal {

namespace {

inline constexpr int SignificantDigits = 15;

}  // namespace

QString FormatGeneralNumber(double value, const QString& decimalSeparator) {
    if (!std::isfinite(value)) return QString::number(value);

    // Round to 15 significant digits in scientific form ("d.dddde+x"), then
    // lay the digits out in plain decimal notation.
    char buffer[64];
    // The precision counts the digits after the point, hence one less than the significant ones:
    // 1234.5 becomes "1.23450000000000e+03".
    const auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value,
                                            std::chars_format::scientific, SignificantDigits - 1);
    if (error != std::errc()) return QString::number(value);
    const std::string scientific(buffer, end);

    const std::size_t exponentAt = scientific.find('e');
    const int exponent = std::atoi(scientific.c_str() + exponentAt + 1);
    const bool negative = scientific.front() == '-';
    std::string digits;
    for (std::size_t i = negative ? 1 : 0; i < exponentAt; ++i) {
        if (scientific[i] != '.') digits += scientific[i];
    }
    while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
    // Negative zero ends here too, so it loses its sign.
    if (digits == "0") return QStringLiteral("0");

    std::string integerPart;
    std::string fraction;
    if (exponent < 0) {
        integerPart = "0";
        // 0.05 has the digits "5" and the exponent -2, so one zero goes before them and the
        // fraction is "05".
        fraction = std::string(static_cast<std::size_t>(-exponent - 1), '0') + digits;
    } else {
        // For 1234.5 the digits "12345" and the exponent 3 give four integer digits and the
        // fraction "5"; 1200 leaves only "12", padded back with two zeros.
        const auto integerDigits = static_cast<std::size_t>(exponent) + 1;
        if (digits.size() <= integerDigits) {
            integerPart = digits + std::string(integerDigits - digits.size(), '0');
        } else {
            integerPart = digits.substr(0, integerDigits);
            fraction = digits.substr(integerDigits);
        }
    }

    QString text = QString::fromLatin1(negative ? "-" : "") + QString::fromLatin1(integerPart);
    if (!fraction.empty()) text += decimalSeparator + QString::fromLatin1(fraction);
    return text;
}

QString ShareText(std::int64_t right, std::int64_t wrong, const QString& decimalSeparator) {
    constexpr qsizetype ShareTextLength = 5;
    const double share = static_cast<double>(right) / static_cast<double>(right + wrong) * 100.0;
    // Cut, not rounded: 2 right and 1 wrong give 66.6666666666667, which is shown as 66.66%.
    return FormatGeneralNumber(share, decimalSeparator).left(ShareTextLength) + QStringLiteral("%");
}

}  // namespace journal
