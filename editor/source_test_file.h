// The test opened for editing: read whole when it is opened, so that no file
// stays open and editing goes on whatever is written over it meanwhile.
#pragma once

#include <QString>
#include <deque>
#include <string>

namespace examforge {

class SourceTest {
  public:
    // Reads the stored lines of a test file (CR LF or LF), passing over empty
    // lines. A file that cannot be read, is no regular file, or is damaged
    // past the limits of testfile::LineReader gives a test with no line.
    void Open(const QString& path);

    // Forgets the lines not yet loaded.
    void Close() { lines_.clear(); }

    bool atEnd() const { return lines_.empty(); }

    // The next stored line, without its line break; empty at the end.
    std::string TakeLine();

  private:
    std::deque<std::string> lines_;
};

}  // namespace examforge
