// Who is taking a test on this machine.
#pragma once

#include "journal/attempt.h"

namespace journal {

// The user the program runs as: the login and the full name from the
// system's user database (empty where it has none), and the host name.
Candidate CurrentCandidate();

}  // namespace journal
