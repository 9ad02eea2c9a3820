// Lines read from a device in chunks, with the breaks as test files have them.
#include "banks/device_lines.h"

#include "banks/test_support/support.h"

namespace banks {
namespace {

struct LinesCase {
    const char* name;
    QByteArray bytes;
    QList<QByteArray> lines;
};

class DeviceLinesTest : public ::testing::TestWithParam<LinesCase> {};

TEST_P(DeviceLinesTest, GivesEveryLineWithoutItsBreak) {
    QByteArray bytes = GetParam().bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    DeviceLines lines(buffer);
    QList<QByteArray> read;
    QByteArray line;
    while (lines.readLine(line)) read.push_back(line);
    EXPECT_EQ(read, GetParam().lines);
}

// A CR LF right across the border of the first 64 KiB chunk.
const QByteArray LongLine(64 * 1024 - 1, 'x');

INSTANTIATE_TEST_SUITE_P(
    Files, DeviceLinesTest,
    ::testing::Values(LinesCase{"Empty", "", {}},
                      LinesCase{"CrLfAndBareLf", "a\r\nb\nc\r\n", {"a", "b", "c"}},
                      LinesCase{"NoBreakAtTheEnd", "a\r\nb", {"a", "b"}},
                      LinesCase{"CrCutShortAtTheEnd", "a\r\nb\r", {"a", "b"}},
                      LinesCase{"EmptyLinesAndALoneCr", "\r\n\na\rb\r\n", {"", "", "a\rb"}},
                      LinesCase{"AcrossChunks",
                                LongLine + "\r\nnext\r\n" + LongLine + LongLine,
                                {LongLine, "next", LongLine + LongLine}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace banks
