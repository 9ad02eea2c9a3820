// The system's own words for why a call failed, to show after ours.
#pragma once

#include <QString>

namespace examforge {

#ifdef _WIN32
// A Win32 error code or an HRESULT, in the system's language.
QString SystemReason(unsigned long error);
#else
// An errno value, in the locale's language.
QString SystemReason(int error);
#endif

}  // namespace examforge
