/*
 * Reads a test file line by line, passing over empty lines but counting them.
 */
#include "runner/test_file_reader.h"

#include "qtcommon/platform/readable_file.h"

namespace examdesk {

std::unique_ptr<TestFileReader> TestFileReader::Open(const QString& path) {
    std::unique_ptr<std::istream> stream = examforge::OpenForSharedReading(path);
    if (!stream) return nullptr;
    return std::unique_ptr<TestFileReader>(new TestFileReader(std::move(stream)));
}

bool TestFileReader::ReadRecordLine(std::string& line) {
    while (lines_.ReadLine(line)) {
        ++lineNumber_;
        if (!line.empty()) return true;
    }
    return false;
}

}  // namespace examdesk
