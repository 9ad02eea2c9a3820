/*
 * Presents a C output stream as a QIODevice. StandardStream asks ConsoleOf once, at construction;
 * from then on writeData either decodes UTF-8 and hands UTF-16 text to the console, or passes the
 * bytes to fwrite and flushes. Off Windows ConsoleOf gives null, so the byte path is taken.
 */
#include "qtcommon/platform/console.h"

#include <QString>

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <initializer_list>
#endif

namespace examforge {

namespace {

#ifdef _WIN32

void* ConsoleOf(FILE* stream) {
    const auto handle = reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(stream)));
    DWORD mode = 0;
    // GetConsoleMode fails for a pipe or a file, which therefore gives null.
    return handle != INVALID_HANDLE_VALUE && GetConsoleMode(handle, &mode) ? handle : nullptr;
}

bool WriteToConsole(void* console, const QString& text) {
    const auto* characters = reinterpret_cast<const wchar_t*>(text.utf16());
    for (qsizetype left = text.size(); left > 0;) {
        DWORD written = 0;
        // One call may take only part: 4 of 10 units written leaves 6 for the next round.
        if (!WriteConsoleW(console, characters, static_cast<DWORD>(left), &written, nullptr) ||
            written == 0) {
            return false;
        }
        characters += written;
        left -= written;
    }
    return true;
}

#else

// A Linux terminal takes UTF-8 bytes.
void* ConsoleOf(FILE*) { return nullptr; }
bool WriteToConsole(void*, const QString&) { return false; }

#endif

}  // namespace

#ifdef _WIN32

void SetUpStandardStreams() {
    SetConsoleOutputCP(CP_UTF8);
    for (FILE* stream : {stdin, stdout, stderr}) _setmode(_fileno(stream), _O_BINARY);
}

#else

void SetUpStandardStreams() {}

#endif

bool IsConsole(FILE* stream) { return ConsoleOf(stream) != nullptr; }

StandardStream::StandardStream(FILE* stream) : stream_(stream), console_(ConsoleOf(stream)) {
    // Unbuffered, so that a write reaches writeData without waiting in QIODevice.
    open(QIODevice::WriteOnly | QIODevice::Unbuffered);
}

qint64 StandardStream::readData(char*, qint64) { return -1; }

qint64 StandardStream::writeData(const char* data, qint64 size) {
    if (console_ != nullptr) {
        // What went through the C runtime before shows first.
        std::fflush(stream_);
        // The whole size counts as taken even when the decoder holds back the first bytes of a
        // character.
        return WriteToConsole(console_, decoder_(QByteArrayView(data, size))) ? size : -1;
    }
    const auto bytes = static_cast<std::size_t>(size);
    if (std::fwrite(data, 1, bytes, stream_) != bytes || std::fflush(stream_) != 0) return -1;
    return size;
}

}  // namespace examforge
