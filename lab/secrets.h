// The secrets of a session, from the system's source of randomness: the code
// the teacher tells the candidates, and the token that names each attempt.
#pragma once

#include <QString>
#include <vector>

namespace lab {

// Six decimal digits, leading zeros kept ("042917").
QString NewSessionCode();

// 128 random bits in 32 lower-case hex digits.
QString NewToken();

// The numbers 0 to count - 1 in a random order.
std::vector<int> RandomOrder(int count);

}  // namespace lab
