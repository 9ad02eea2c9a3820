// Input text in every encoding it is read in: told by its byte order mark,
// its NUL bytes or its bytes, or named; and the line where it stops being
// text in that encoding.
#include "banks/input_text.h"

#include "banks/test_support/support.h"

namespace banks {
namespace {

// Splits each UTF-16 unit into two bytes and orders them as asked: U+040A gives 04 0A in
// big-endian and 0A 04 in little-endian. Going unit by unit lets a lone surrogate through
// unchanged, which the fault cases need.
QByteArray InUtf16(const QString& text, bool bigEndian) {
    QByteArray bytes;
    for (const QChar unit : text) {
        const char high = char(unit.unicode() >> 8);
        const char low = char(unit.unicode() & 0xFF);
        // The explicit length of 1 keeps zero bytes, which a plain C string would take for its
        // end.
        bytes += bigEndian ? QByteArray{&high, 1} + QByteArray{&low, 1}
                           : QByteArray{&low, 1} + QByteArray{&high, 1};
    }
    return bytes;
}

// Neither helper adds a byte order mark; cases that want one put it in front themselves.
QByteArray Le(const QString& text) { return InUtf16(text, false); }
QByteArray Be(const QString& text) { return InUtf16(text, true); }

// Bytes, the encoding asked for, and the lines that must come out before the end or the fault.
struct EncodingCase {
    const char* name;
    QByteArray bytes;
    InputEncoding asked;
    QStringList lines;
    // Counted from 1. When it is empty, faultEncoding is not looked at.
    std::optional<int> faultLine;  // the line that is not text in...
    InputEncoding faultEncoding;   // ...this encoding
};

// Text that reads to its end.
EncodingCase Reads(const char* name, const QByteArray& bytes, InputEncoding asked,
                   const QStringList& lines) {
    // The last value merely fills the field, since there is no fault to compare it with.
    return {name, bytes, asked, lines, std::nullopt, InputEncoding::Detect};
}

class InputTextTest : public ::testing::TestWithParam<EncodingCase> {};

// Lines before a fault are still delivered; the fault shows as an early end, and the caller has to
// ask fault() to tell it from a real one.
TEST_P(InputTextTest, ReadsTheLinesInTheirEncoding) {
    QByteArray bytes = GetParam().bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    DeviceInputText text(buffer, GetParam().asked);
    QStringList lines;
    while (const std::optional<QString> line = text.readLine()) lines.push_back(*line);
    EXPECT_EQ(lines, GetParam().lines);
    EXPECT_EQ(text.lineNumber(), lines.size() + (GetParam().faultLine ? 1 : 0));
    // Asking again after the end must not yield more text or the rest of a faulty line.
    EXPECT_EQ(text.readLine(), std::nullopt);
    // Fatal on a mismatch, because the expected line is dereferenced below.
    ASSERT_EQ(text.fault().has_value(), GetParam().faultLine.has_value());
    if (text.fault()) {
        EXPECT_EQ(text.fault()->line, *GetParam().faultLine);
        EXPECT_EQ(text.fault()->encoding, GetParam().faultEncoding);
    }
}

// The byte 0A inside Њ would pass for a line feed if UTF-16 were split byte by byte, and 𝄞 takes
// two units, so a correct surrogate pair must not be reported as a fault.
const QString Russian = QStringLiteral("Да?,Њ,𝄞\r\nНет\r\n");  // Њ is U+040A: 0A 04 in UTF-16LE
const QStringList RussianLines{QStringLiteral("Да?,Њ,𝄞"), QStringLiteral("Нет")};
// Over the first 64 KiB chunk, with the CR LF across its border.
const QString LongLine(32 * 1024 - 1, u'ж');

using enum InputEncoding;

// Without a mark or NUL bytes, text that is not wholly valid UTF-8 is read as Windows-1251: a
// final D0, half of a two-byte letter, becomes "Р". A named encoding overrides this, so D0 94
// gives two letters although it is valid UTF-8. In LongUtf8 the single "x" shifts the two-byte
// letters to odd offsets. In Utf16AcrossChunks 32767 letters and the CR fill exactly 65536 bytes,
// leaving the LF to the next chunk. Faults name the encoding actually used, Utf16LE for instance,
// even when it was detected.
INSTANTIATE_TEST_SUITE_P(
    Encodings, InputTextTest,
    ::testing::Values(
        Reads("Utf8", Russian.toUtf8(), Detect, RussianLines),
        Reads("Utf8WithBom", "\xEF\xBB\xBF" + Russian.toUtf8(), Detect, RussianLines),
        Reads("Windows1251", "\xC4\xE0?\r\n\xCD\xE5\xF2", Detect,
              {QStringLiteral("Да?"), QStringLiteral("Нет")}),
        // Longer than the chunks it is checked in, with letters across their borders.
        Reads("LongUtf8", QByteArray("x") + QString(70000, QChar(u'Д')).toUtf8(), Detect,
              {u'x' + QString(70000, QChar(u'Д'))}),
        Reads("Windows1251WhenNotUtf8", "\xC4\xE0\r\n\xB9", Detect,
              {QStringLiteral("Да"), QStringLiteral("№")}),
        Reads("Utf8CutShortIsWindows1251", "ok\n\xD0", Detect, {"ok", QStringLiteral("Р")}),
        Reads("Windows1251Named", "\xD0\x94", Windows1251, {QStringLiteral("Р”")}),
        Reads("Utf16LeWithBom", "\xFF\xFE" + Le(Russian), Detect, RussianLines),
        Reads("Utf16BeWithBom", "\xFE\xFF" + Be(Russian), Detect, RussianLines),
        Reads("Utf16LeByItsNulBytes", Le(Russian), Detect, RussianLines),
        Reads("Utf16BeByItsNulBytes", Be(Russian), Detect, RussianLines),
        Reads("Utf16NamedWithoutBom", Be(Russian), Utf16, RussianLines),
        Reads("Utf16LeNamedWithBom", "\xFF\xFE" + Le(Russian), Utf16LE, RussianLines),
        Reads("Utf16AcrossChunks", Le(LongLine + "\r\nx"), Detect, {LongLine, "x"}),
        EncodingCase{"Utf16LoneSurrogate",
                     Le(QStringLiteral("a\r\nb") + QChar(0xD834) + QStringLiteral("c\r\nd")),
                     Detect,
                     {"a"},
                     2,
                     Utf16LE},
        EncodingCase{
            "Utf16EndsInHalfAUnit", "\xFE\xFF" + Be("a\nb") + "\x04", Detect, {"a"}, 2, Utf16BE},
        EncodingCase{
            "Utf16EndsInHalfAUnitAfterTheLastLine", Le("a\n") + "\x04", Detect, {"a"}, 2, Utf16LE},
        EncodingCase{"Windows1251NamedUtf8", "ok\r\n\xC4\xE0?\r\n", Utf8, {"ok"}, 2, Utf8},
        EncodingCase{"OddBytesNamedUtf16Le", "ab\ncd", Utf16LE, {}, 1, Utf16LE},
        EncodingCase{"UndefinedWindows1251Byte", "ok\n\x98\n", Windows1251, {"ok"}, 2, Windows1251},
        EncodingCase{"Utf16NamedUtf8", Le("ab"), Utf8, {}, 1, Utf8}),
    [](const auto& info) { return std::string(info.param.name); });

// Case does not matter and the hyphen after UTF may be left out. An unknown name gives nothing and
// does not fall back to Detect, so the caller can report it.
TEST(ParseEncodingNameTest, KnowsTheUsualSpellings) {
    EXPECT_EQ(ParseEncodingName("UTF-8"), InputEncoding::Utf8);
    EXPECT_EQ(ParseEncodingName("Windows-1251"), InputEncoding::Windows1251);
    EXPECT_EQ(ParseEncodingName("UTF-16"), InputEncoding::Utf16);
    EXPECT_EQ(ParseEncodingName("utf-16le"), InputEncoding::Utf16LE);
    EXPECT_EQ(ParseEncodingName("UTF16BE"), InputEncoding::Utf16BE);
    EXPECT_EQ(ParseEncodingName("cp1251"), InputEncoding::Windows1251);
    EXPECT_EQ(ParseEncodingName("koi8-r"), std::nullopt);
    EXPECT_EQ(ParseEncodingName("utf-32"), std::nullopt);
}

}  // namespace
}  // namespace banks
