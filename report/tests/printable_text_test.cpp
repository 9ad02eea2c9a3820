// What of a text from an attempt file reaches the teacher's terminal.
#include "report/printable_text.h"

#include <gtest/gtest.h>

namespace report {
namespace {

struct PrintableCase {
    QString given;
    QString printed;
};

class PrintableTextTest : public ::testing::TestWithParam<PrintableCase> {};

TEST_P(PrintableTextTest, KeepsNoControlCharacterNorEscapeSequence) {
    EXPECT_EQ(PrintableText(GetParam().given), GetParam().printed);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PrintableTextTest,
    ::testing::Values(
        PrintableCase{QStringLiteral("Иванов Иван"), QStringLiteral("Иванов Иван")},
        // A title set up to BEL, then the screen cleared.
        PrintableCase{QStringLiteral("\x1b]0;pwned\x07\x1b[2JИванов"), QStringLiteral("Иванов")},
        // A title up to ST, a colour with parameters, a character set.
        PrintableCase{QStringLiteral("\x1b]2;x\x1b\\a\x1b[1;31mb\x1b(Bc"), QStringLiteral("abc")},
        // A device control string, and the 8-bit CSI and OSC.
        PrintableCase{QStringLiteral("\x1bPq#0\x1b\\a") + QChar(0x9B) + QStringLiteral("2Jb") +
                          QChar(0x9D) + QStringLiteral("0;t") + QChar(0x9C) + QStringLiteral("c"),
                      QStringLiteral("abc")},
        // Line breaks and tabs keep words apart; other C0, DEL and C1 go.
        PrintableCase{QStringLiteral("bad\nkvt:\tx\r\x01\x7f") + QChar(0x85) + QChar(0x2028) +
                          QStringLiteral("y"),
                      QStringLiteral("bad kvt: x   y")},
        // A string never ended takes the rest, as a terminal would.
        PrintableCase{QStringLiteral("a\x1b]0;and all the rest"), QStringLiteral("a")},
        PrintableCase{QStringLiteral("a\x1b"), QStringLiteral("a")}));

}  // namespace
}  // namespace report
