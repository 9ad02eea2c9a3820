#include "qtcommon/platform/console.h"

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <cstdio>
#include <initializer_list>
#endif

namespace examforge {

#ifdef _WIN32

void SetUpStandardStreams() {
    SetConsoleOutputCP(CP_UTF8);
    for (FILE* stream : {stdin, stdout, stderr}) _setmode(_fileno(stream), _O_BINARY);
}

#else

void SetUpStandardStreams() {}

#endif

}  // namespace examforge
