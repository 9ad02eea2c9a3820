/*
 * Turns the bytes of a device into lines of text, settling the encoding once, before the first
 * line is read. When it is to be detected, the device is read through to its end and put back
 * where it stood. Lines are cut as bytes and decoded one by one afterwards, so LF and CR are found
 * before any decoding.
 */
#include "kvt/input_text.h"

#include "testfile/cp1251.h"

namespace kvt {

namespace {

QByteArray Utf8Bom() { return QByteArrayLiteral("\xEF\xBB\xBF"); }

}  // namespace

std::optional<InputEncoding> ParseEncodingName(const QString& name) {
    // Case, hyphens and underscores do not count: "Windows_1251" becomes "windows1251" and is
    // known.
    QString key = name.toLower();
    key.remove(u'-');
    key.remove(u'_');
    if (key == u"utf8") return InputEncoding::Utf8;
    if (key == u"windows1251" || key == u"cp1251" || key == u"win1251") {
        return InputEncoding::Windows1251;
    }
    return std::nullopt;
}

namespace {

// True when the device, from where it stands to its end, is valid UTF-8.
bool IsValidUtf8(QIODevice& device) {
    // Kept across chunks, since a character may begin in one chunk and end in the next.
    int continuations = 0;  // bytes still owed by the sequence begun last
    while (true) {
        const QByteArray chunk = device.read(ReadChunkSize);
        if (chunk.isEmpty()) break;
        for (const char signedByte : chunk) {
            const auto byte = static_cast<unsigned char>(signedByte);
            if (continuations > 0) {
                // Windows-1251 "Пр" is CF F0: CF promises one continuation byte, F0 is none, so
                // the text is not UTF-8.
                if ((byte & 0xC0) != 0x80) return false;
                --continuations;
            } else if (byte >= 0xC2 && byte <= 0xDF) {
                continuations = 1;
            } else if (byte >= 0xE0 && byte <= 0xEF) {
                continuations = 2;
            } else if (byte >= 0xF0 && byte <= 0xF4) {
                continuations = 3;
            } else if (byte >= 0x80) {
                return false;
            }
        }
    }
    return continuations == 0;  // a sequence cut short at the end is no UTF-8
}

// A line of Windows-1251 bytes as text.
QString DecodeWindows1251(const QByteArray& bytes) {
    std::u32string text;
    text.reserve(static_cast<std::size_t>(bytes.size()));
    // The cast keeps bytes from 0x80 up from being negative where char is signed.
    for (const char byte : bytes) text += testfile::DecodeCp1251(static_cast<std::uint8_t>(byte));
    return QString::fromStdU32String(text);
}

InputEncoding Detected(QIODevice& device, InputEncoding encoding) {
    if (encoding != InputEncoding::Detect) return encoding;
    const qint64 start = device.pos();
    // Text of ASCII alone, and an empty device, count as UTF-8.
    encoding = IsValidUtf8(device) ? InputEncoding::Utf8 : InputEncoding::Windows1251;
    device.seek(start);
    return encoding;
}

}  // namespace

DeviceInputText::DeviceInputText(QIODevice& device, InputEncoding encoding)
    : encoding_(Detected(device, encoding)), lines_(device) {}

std::optional<QString> DeviceInputText::readLine() {
    QByteArray line;
    if (!lines_.readLine(line)) return std::nullopt;
    if (!bomChecked_) {
        bomChecked_ = true;
        // Only the first line can carry the mark; the same bytes later on are left in the text.
        if (encoding_ == InputEncoding::Utf8 && line.startsWith(Utf8Bom())) line.remove(0, 3);
    }
    if (encoding_ == InputEncoding::Windows1251) return DecodeWindows1251(line);
    return QString::fromUtf8(line);
}

}  // namespace kvt
