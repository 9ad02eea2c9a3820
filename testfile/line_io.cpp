#include "testfile/line_io.h"

namespace testfile {

bool LineReader::ReadLine(std::string& line) {
    line.clear();
    if (AtEnd()) return false;
    std::getline(in_, line, '\n');
    if (!line.empty() && line.back() == '\r') line.pop_back();
    return true;
}

bool LineReader::ReadRecordLine(std::string& line) {
    while (ReadLine(line)) {
        if (!line.empty()) return true;
    }
    return false;
}

bool LineReader::AtEnd() {
    if (!in_.good()) return true;
    return std::istream::traits_type::eq_int_type(in_.peek(), std::istream::traits_type::eof());
}

bool WriteStoredLine(std::ostream& out, std::string_view storedLine) {
    out.write(storedLine.data(), static_cast<std::streamsize>(storedLine.size()));
    out.write(LineBreak.data(), static_cast<std::streamsize>(LineBreak.size()));
    return static_cast<bool>(out);
}

}  // namespace testfile
