/*
 * Loads a whole source test into memory and hands out its lines once each, in file order.
 */
#include "editor/source_test.h"

#include <QFile>
#include <sstream>

#include "testfile/line_io.h"

namespace examforge {

void SourceTest::Open(const QString& path) {
    // Cleared first, so a failed open leaves no earlier lines.
    lines_.clear();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return;
    const QByteArray bytes = file.readAll();
    std::istringstream in(std::string(bytes.constData(), static_cast<std::size_t>(bytes.size())));
    testfile::LineReader reader(in);
    std::string line;
    while (reader.ReadLine(line)) {
        // Empty lines are dropped, so an empty string from TakeLine means that no lines are left.
        if (!line.empty()) lines_.push_back(std::move(line));
    }
}

std::string SourceTest::TakeLine() {
    if (lines_.empty()) return {};
    std::string line = std::move(lines_.front());
    lines_.pop_front();
    return line;
}

}  // namespace examforge
