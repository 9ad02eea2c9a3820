/*
 * Splits a byte stream into lines and writes lines back with their break. Damage is remembered in
 * the reader, so after one refusal every later read fails.
 */
#include "testfile/line_io.h"

namespace testfile {

bool LineReader::ReadLine(std::string& line) {
    line.clear();
    if (damaged_ || AtEnd()) return false;
    using Traits = std::istream::traits_type;
    std::streambuf& bytes = *in_.rdbuf();
    const auto refuse = [&] {
        line.clear();
        damaged_ = true;
        return false;
    };
    while (true) {
        const Traits::int_type next = bytes.sbumpc();
        if (Traits::eq_int_type(next, Traits::eof())) {
            // sbumpc leaves the stream's state alone, so the end is recorded here; bytes already
            // gathered still count as a last line.
            in_.setstate(std::ios::eofbit);
            break;
        }
        if (++read_ > LargestFile) return refuse();
        const char byte = Traits::to_char_type(next);
        if (byte == '\n') break;
        // One byte more than the longest line may be the CR of its break.
        if (line.size() > LongestLine) return refuse();
        line.push_back(byte);
    }
    if (!line.empty() && line.back() == '\r') line.pop_back();
    // Catches a line of LongestLine + 1 bytes whose last byte was not a CR, which the loop lets
    // through.
    if (line.size() > LongestLine) return refuse();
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
    // A failed write leaves its mark on the stream, so one test covers both.
    return static_cast<bool>(out);
}

}  // namespace testfile
