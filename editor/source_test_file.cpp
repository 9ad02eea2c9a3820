#include "editor/source_test_file.h"

#include <filesystem>
#include <fstream>

#include "testfile/line_io.h"

namespace examforge {

void SourceTest::Open(const QString& path) {
    lines_.clear();
    if (path.isEmpty()) return;
    std::ifstream in(std::filesystem::path(path.toStdU16String()), std::ios::binary);
    testfile::LineReader reader(in);
    std::string line;
    while (reader.ReadRecordLine(line)) lines_.push_back(std::move(line));
}

std::string SourceTest::TakeLine() {
    if (lines_.empty()) return {};
    std::string line = std::move(lines_.front());
    lines_.pop_front();
    return line;
}

}  // namespace examforge
