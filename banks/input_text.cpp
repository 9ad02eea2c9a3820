#include "banks/input_text.h"

#include <QStringDecoder>

#include "testfile/cp1251.h"

namespace banks {

std::optional<InputEncoding> ParseEncodingName(const QString& name) {
    QString key = name.toLower();
    key.remove(u'-');
    key.remove(u'_');
    if (key == u"utf8") return InputEncoding::Utf8;
    if (key == u"windows1251" || key == u"cp1251" || key == u"win1251") {
        return InputEncoding::Windows1251;
    }
    if (key == u"utf16") return InputEncoding::Utf16;
    if (key == u"utf16le") return InputEncoding::Utf16LE;
    if (key == u"utf16be") return InputEncoding::Utf16BE;
    return std::nullopt;
}

QString EncodingName(InputEncoding encoding) {
    switch (encoding) {
        case InputEncoding::Detect:
            break;
        case InputEncoding::Utf8:
            return QStringLiteral("UTF-8");
        case InputEncoding::Windows1251:
            return QStringLiteral("Windows-1251");
        case InputEncoding::Utf16:
            return QStringLiteral("UTF-16");
        case InputEncoding::Utf16LE:
            return QStringLiteral("UTF-16LE");
        case InputEncoding::Utf16BE:
            return QStringLiteral("UTF-16BE");
    }
    return {};
}

namespace {

// True when the device, from where it stands to its end, is valid UTF-8.
bool IsValidUtf8(QIODevice& device) {
    int continuations = 0;  // bytes still owed by the sequence begun last
    while (true) {
        const QByteArray chunk = device.read(ReadChunkSize);
        if (chunk.isEmpty()) break;
        for (const char signedByte : chunk) {
            const auto byte = static_cast<unsigned char>(signedByte);
            if (continuations > 0) {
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
    for (const char byte : bytes) text += testfile::DecodeCp1251(static_cast<std::uint8_t>(byte));
    return QString::fromStdU32String(text);
}

struct ByteOrderMark {
    InputEncoding encoding;
    qsizetype size;
};

std::optional<ByteOrderMark> ByteOrderMarkOf(const QByteArray& head) {
    if (head.startsWith("\xEF\xBB\xBF")) return ByteOrderMark{InputEncoding::Utf8, 3};
    if (head.startsWith("\xFF\xFE")) return ByteOrderMark{InputEncoding::Utf16LE, 2};
    if (head.startsWith("\xFE\xFF")) return ByteOrderMark{InputEncoding::Utf16BE, 2};
    return std::nullopt;
}

// The byte order of UTF-16 by its NUL bytes, the high halves of Latin letters,
// digits, spaces and line breaks: second in a unit in little endian.
InputEncoding Utf16ByNulBytes(const QByteArray& head) {
    qsizetype first = 0;
    qsizetype second = 0;
    for (qsizetype n = 0; n < head.size(); ++n) {
        if (head[n] == '\0') ++(n % 2 == 0 ? first : second);
    }
    return first > second ? InputEncoding::Utf16BE : InputEncoding::Utf16LE;
}

InputEncoding Resolved(QIODevice& device, InputEncoding asked,
                       const std::optional<ByteOrderMark>& mark, const QByteArray& head) {
    const bool markIsUtf16 = mark && mark->encoding != InputEncoding::Utf8;
    switch (asked) {
        case InputEncoding::Detect:
            if (mark) return mark->encoding;
            if (head.contains('\0')) return Utf16ByNulBytes(head);
            break;
        case InputEncoding::Utf16:
            if (markIsUtf16) return mark->encoding;
            return Utf16ByNulBytes(head);
        default:
            return asked;
    }
    const qint64 start = device.pos();
    const InputEncoding encoding =
        IsValidUtf8(device) ? InputEncoding::Utf8 : InputEncoding::Windows1251;
    device.seek(start);
    return encoding;
}

// The encoding to read the device in; a byte order mark of that encoding is
// read past.
InputEncoding StartReading(QIODevice& device, InputEncoding asked) {
    const QByteArray head = device.peek(ReadChunkSize);
    const std::optional<ByteOrderMark> mark = ByteOrderMarkOf(head);
    const InputEncoding encoding = Resolved(device, asked, mark, head);
    if (mark && mark->encoding == encoding) device.read(mark->size);
    return encoding;
}

bool IsUtf16(InputEncoding encoding) {
    return encoding == InputEncoding::Utf16LE || encoding == InputEncoding::Utf16BE;
}

}  // namespace

DeviceInputText::DeviceInputText(QIODevice& device, InputEncoding encoding)
    : encoding_(StartReading(device, encoding)),
      bytes_(device),
      units_(device, encoding_ == InputEncoding::Utf16BE) {}

int DeviceInputText::lineNumber() const {
    return IsUtf16(encoding_) ? units_.lineNumber() : bytes_.lineNumber();
}

std::optional<QString> DeviceInputText::readDecodedLine(bool& valid) {
    QString text;
    if (IsUtf16(encoding_)) {
        if (!units_.readLine(text, valid)) return std::nullopt;
        return text;
    }
    QByteArray line;
    if (!bytes_.readLine(line)) return std::nullopt;
    if (encoding_ == InputEncoding::Windows1251) {
        text = DecodeWindows1251(line);
        // The one byte the code page leaves undefined.
        valid = !text.contains(QChar(testfile::ReplacementCharacter));
        return text;
    }
    // A BOM past the first line is text, as it was written.
    QStringDecoder decoder(QStringConverter::Utf8, QStringConverter::Flag::Stateless |
                                                       QStringConverter::Flag::ConvertInitialBom);
    text = decoder(line);
    valid = !decoder.hasError();
    return text;
}

std::optional<QString> DeviceInputText::readLine() {
    if (fault_) return std::nullopt;
    bool valid = true;
    std::optional<QString> line = readDecodedLine(valid);
    const Damage damage = IsUtf16(encoding_) ? units_.damage() : bytes_.damage();
    if (damage != Damage::None) {
        fault_ = DecodingFault{lineNumber(), encoding_, damage};
        return std::nullopt;
    }
    // No text file holds a NUL: a file read in the wrong encoding does.
    if (line && (!valid || line->contains(QChar(u'\0')))) {
        fault_ = DecodingFault{lineNumber(), encoding_};
        return std::nullopt;
    }
    return line;
}

}  // namespace banks
