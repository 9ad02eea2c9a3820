/*
 * Loads the record lines of a test into a queue in one go; TakeLine then hands them out from the
 * front until none is left.
 */
#include "editor/source_test_file.h"

#include <new>

#include "qtcommon/platform/readable_file.h"
#include "testfile/line_io.h"

namespace examforge {

void SourceTest::Open(const QString& path) {
    lines_.clear();
    const std::unique_ptr<std::istream> in = OpenForSharedReading(path);
    if (!in) return;
    try {
        testfile::LineReader reader(*in);
        std::string line;
        while (reader.ReadRecordLine(line)) lines_.push_back(std::move(line));
        // A damaged file gives no line, as one that cannot be read.
        if (reader.damaged()) lines_.clear();
    } catch (const std::bad_alloc&) {
        // Lines read before memory ran out go too, so a partly read test never passes for a
        // shorter one.
        lines_.clear();
    }
}

std::string SourceTest::TakeLine() {
    if (lines_.empty()) return {};
    std::string line = std::move(lines_.front());
    lines_.pop_front();
    return line;
}

}  // namespace examforge
