#include "runner/test_file_reader.h"

#include <filesystem>

namespace examdesk {

std::unique_ptr<TestFileReader> TestFileReader::Open(const QString& path) {
    if (path.isEmpty()) return nullptr;
    std::unique_ptr<TestFileReader> reader(new TestFileReader);
    reader->stream_.open(std::filesystem::path(path.toStdU16String()), std::ios::binary);
    if (!reader->stream_.is_open()) return nullptr;
    return reader;
}

bool TestFileReader::ReadRecordLine(std::string& line) {
    while (lines_.ReadLine(line)) {
        ++lineNumber_;
        if (!line.empty()) return true;
    }
    return false;
}

}  // namespace examdesk
