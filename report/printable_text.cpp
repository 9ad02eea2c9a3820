#include "report/printable_text.h"

namespace report {

namespace {

constexpr char16_t Escape = 0x1B;
constexpr char16_t Bell = 0x07;
constexpr char16_t StringTerminator = 0x9C;           // C1 ST; in 7 bits ESC '\'
constexpr char16_t ControlSequenceIntroducer = 0x9B;  // C1 CSI; in 7 bits ESC '['

bool Between(char16_t c, char16_t low, char16_t high) { return c >= low && c <= high; }

// A C1 control that opens a string up to ST: DCS, SOS, OSC, PM, APC.
bool OpensString(char16_t c) {
    return c == 0x90 || c == 0x98 || c == 0x9D || c == 0x9E || c == 0x9F;
}

// Past a control sequence's parameters, intermediates and final byte; an
// unfinished one ends at the first character that cannot be part of it.
qsizetype PastControlSequence(const QString& text, qsizetype at) {
    while (at < text.size() && Between(text[at].unicode(), 0x20, 0x3F)) ++at;
    if (at < text.size() && Between(text[at].unicode(), 0x40, 0x7E)) ++at;
    return at;
}

// Past a command string and its BEL or ST; an unended one runs to the end,
// as a terminal would take it.
qsizetype PastString(const QString& text, qsizetype at) {
    for (; at < text.size(); ++at) {
        const char16_t c = text[at].unicode();
        if (c == Bell || c == StringTerminator) return at + 1;
        if (c == Escape && at + 1 < text.size() && text[at + 1] == u'\\') return at + 2;
    }
    return at;
}

// Past the sequence that the escape at `at` opens.
qsizetype PastEscape(const QString& text, qsizetype at) {
    ++at;
    if (at >= text.size()) return at;
    const char16_t c = text[at].unicode();
    if (c == u'[') return PastControlSequence(text, at + 1);
    if (c == u']' || c == u'P' || c == u'X' || c == u'^' || c == u'_')
        return PastString(text, at + 1);
    // Intermediates, then one final character (ESC ( B, ESC 7, ESC c).
    while (at < text.size() && Between(text[at].unicode(), 0x20, 0x2F)) ++at;
    if (at < text.size() && Between(text[at].unicode(), 0x30, 0x7E)) ++at;
    return at;
}

}  // namespace

QString PrintableText(const QString& text) {
    QString printable;
    printable.reserve(text.size());
    for (qsizetype at = 0; at < text.size();) {
        const char16_t c = text[at].unicode();
        if (c == Escape) {
            at = PastEscape(text, at);
        } else if (c == ControlSequenceIntroducer) {
            at = PastControlSequence(text, at + 1);
        } else if (OpensString(c)) {
            at = PastString(text, at + 1);
        } else {
            if (c == u'\t' || c == u'\n' || c == u'\r' || c == u'\v' || c == u'\f' || c == 0x85 ||
                c == 0x2028 || c == 0x2029) {
                printable += u' ';
            } else if (!(c < 0x20 || Between(c, 0x7F, 0x9F))) {
                printable += text[at];
            }
            ++at;
        }
    }
    return printable;
}

}  // namespace report
