// A test file open for reading, one stored line at a time.
#pragma once

#include <QString>
#include <cstdint>
#include <fstream>
#include <memory>
#include <string>

#include "testfile/line_io.h"

namespace examdesk {

class TestFileReader {
  public:
    // The file at path, open for reading; nothing when it cannot be opened.
    static std::unique_ptr<TestFileReader> Open(const QString& path);

    // Reads the next line that is not empty (empty lines are not questions);
    // false when none is left.
    bool ReadRecordLine(std::string& line);

    // The number of the line read last, from 1, empty lines counted.
    std::int64_t lineNumber() const { return lineNumber_; }

  private:
    TestFileReader() = default;

    std::ifstream stream_;
    testfile::LineReader lines_{stream_};
    std::int64_t lineNumber_ = 0;
};

}  // namespace examdesk
