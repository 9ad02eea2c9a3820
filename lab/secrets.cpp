/*
 * Draws codes, tokens and shuffled orders from the system's random generator, and checks and
 * hashes seats' secrets. The functions share no state. IsSecret accepts just the form NewToken
 * gives, while SeatHash digests whatever text it gets without checking it.
 */
#include "lab/secrets.h"

#include <QByteArray>
#include <QCryptographicHash>
#include <QRandomGenerator>
#include <algorithm>
#include <array>
#include <numeric>
#include <utility>

namespace lab {

namespace {

inline constexpr quint32 CodeRange = 1000000;
inline constexpr int CodeDigits = 6;
inline constexpr qsizetype SecretLength = 32;

}  // namespace

QString NewSessionCode() {
    const quint32 code = QRandomGenerator::system()->bounded(CodeRange);
    // bounded() leaves out its upper limit, so the code is at most 999999 and fits; 42917 becomes
    // "042917".
    return QStringLiteral("%1").arg(code, CodeDigits, 10, QLatin1Char('0'));
}

QString NewToken() {
    std::array<quint32, 4> words{};
    QRandomGenerator::system()->fillRange(words.data(), words.size());
    // Four words of 4 bytes make 16 bytes, hence the 32 hex digits of SecretLength.
    const QByteArray bytes(reinterpret_cast<const char*>(words.data()), sizeof(words));
    return QString::fromLatin1(bytes.toHex());
}

bool IsSecret(const QString& text) {
    return text.size() == SecretLength && std::all_of(text.begin(), text.end(), [](QChar c) {
               return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f');
           });
}

QString SeatHash(const QString& seat) {
    if (seat.isEmpty()) return {};
    return QString::fromLatin1(
        QCryptographicHash::hash(seat.toLatin1(), QCryptographicHash::Sha256).toHex());
}

// The count must not be negative, as the cast would make it a huge size; 0 gives an empty order.
std::vector<int> RandomOrder(int count) {
    std::vector<int> order(static_cast<std::size_t>(count));
    std::iota(order.begin(), order.end(), 0);
    // Fisher and Yates' shuffle.
    for (int at = count - 1; at > 0; --at) {
        // The + 1 lets a number stay where it is, without which some orders could not come up.
        const int other = static_cast<int>(QRandomGenerator::system()->bounded(at + 1));
        std::swap(order[static_cast<std::size_t>(at)], order[static_cast<std::size_t>(other)]);
    }
    return order;
}

}  // namespace lab
