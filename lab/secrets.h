// The secrets of a session, from the system's source of randomness: the code
// the teacher tells the candidates, and the token that names each attempt.
#pragma once

#include <QString>
#include <vector>

namespace lab {

// Six decimal digits, leading zeros kept ("042917").
QString NewSessionCode();

// 128 random bits in 32 lower-case hex digits: a token, and the secret a
// seat makes once.
QString NewToken();

// Whether the text is such: 32 lower-case hex digits.
bool IsSecret(const QString& text);

// What the server keeps of a seat's secret: its SHA-256 in lower-case hex,
// empty for none, so that the database does not tell it.
QString SeatHash(const QString& seat);

// The numbers 0 to count - 1 in a random order.
std::vector<int> RandomOrder(int count);

}  // namespace lab
