// A test file open for reading, one stored line at a time.
#pragma once

#include <QString>
#include <istream>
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

  private:
    explicit TestFileReader(std::unique_ptr<std::istream> stream)
        : stream_(std::move(stream)), lines_(*stream_) {}

    // Shared, so that a test published over the file meanwhile replaces it.
    std::unique_ptr<std::istream> stream_;
    testfile::LineReader lines_;
};

}  // namespace examdesk
