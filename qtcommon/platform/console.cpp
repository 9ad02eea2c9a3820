#include "qtcommon/platform/console.h"

#ifdef _WIN32
#include <windows.h>
#endif

namespace examforge {

#ifdef _WIN32

void UseUtf8Console() { SetConsoleOutputCP(CP_UTF8); }

#else

void UseUtf8Console() {}

#endif

}  // namespace examforge
