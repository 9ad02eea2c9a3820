// Test files as bytes: one stored line after another, each ended by CR LF.
#pragma once

#include <cstddef>
#include <cstdint>
#include <istream>
#include <ostream>
#include <string>
#include <string_view>

namespace testfile {

// Far above any real test or bank, so that a file from elsewhere cannot make
// a program read without end: a line longer than this, or a file larger, is
// damaged and not read on.
inline constexpr std::size_t LongestLine = std::size_t(32) * 1024 * 1024;
inline constexpr std::uint64_t LargestFile = std::uint64_t(1024) * 1024 * 1024;

// Gives the lines of a stream one at a time, without their line breaks.
// A line ends at LF; a CR right before that LF belongs to the break, so files
// with CR LF and with bare LF read alike. A CR that ends the file is taken as
// the start of a break cut short. Any other byte, NUL included, is part of the
// line. Open files with std::ios::binary. A line longer than LongestLine, or
// a line that goes past LargestFile bytes of the stream, ends the reading:
// the stream is damaged.
class LineReader {
  public:
    explicit LineReader(std::istream& in) : in_(in) {}

    // Reads the next line; false when no byte was left to read, or when the
    // stream turned out damaged.
    bool ReadLine(std::string& line);

    // Reads the next line that holds a record, passing over empty lines:
    // they are not questions. False when no such line is left.
    bool ReadRecordLine(std::string& line);

    // True when no byte is left to read.
    bool AtEnd();

    // True once a line went past the limits above.
    bool damaged() const { return damaged_; }

  private:
    std::istream& in_;
    std::uint64_t read_ = 0;  // bytes of the stream read so far
    bool damaged_ = false;
};

// Writes a stored line followed by CR LF; false when the stream failed.
bool WriteStoredLine(std::ostream& out, std::string_view storedLine);

inline constexpr std::string_view LineBreak = "\r\n";

// The file dialogs' filter for test files, "description|pattern", in UTF-8.
inline constexpr std::string_view TestFileFilter = "Файлы тестирований (*.kvt)|*.kvt";

}  // namespace testfile
