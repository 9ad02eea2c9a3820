/*
 * Turns a system error code into text for people. Windows formats its message table and falls back
 * to the bare number when it has no text; elsewhere strerror supplies the words.
 */
#include "qtcommon/platform/system_reason.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <cstring>
#endif

namespace examforge {

#ifdef _WIN32

QString SystemReason(unsigned long error) {
    wchar_t* text = nullptr;
    // The system allocates the text, which LocalFree releases below; inserts such as %1 stay as
    // they are, since no arguments are given.
    const DWORD length = FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
        nullptr, error, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
    QString reason = length ? QString::fromWCharArray(text, int(length)).trimmed()
                            : QStringLiteral("ошибка %1").arg(error);
    LocalFree(text);
    return reason;
}

#else

QString SystemReason(int error) { return QString::fromLocal8Bit(std::strerror(error)); }

#endif

}  // namespace examforge
