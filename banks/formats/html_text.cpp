#include "banks/formats/html_text.h"

#include <QStringList>
#include <array>
#include <utility>

namespace banks {
namespace {

// The named entities that question texts use; the rest come as numbers.
constexpr std::array<std::pair<const char*, char16_t>, 30> kEntities{{
    {"amp", u'&'},   {"lt", u'<'},     {"gt", u'>'},     {"quot", u'"'},  {"apos", u'\''},
    {"nbsp", u' '},  {"laquo", u'«'},  {"raquo", u'»'},  {"bdquo", u'„'}, {"ldquo", u'“'},
    {"rdquo", u'”'}, {"lsquo", u'‘'},  {"rsquo", u'’'},  {"sbquo", u'‚'}, {"ndash", u'–'},
    {"mdash", u'—'}, {"hellip", u'…'}, {"copy", u'©'},   {"reg", u'®'},   {"trade", u'™'},
    {"deg", u'°'},   {"plusmn", u'±'}, {"middot", u'·'}, {"sect", u'§'},  {"para", u'¶'},
    {"bull", u'•'},  {"euro", u'€'},   {"numero", u'№'}, {"times", u'×'}, {"shy", u'\u00AD'},
}};

// Tags that begin or end a paragraph of their own.
bool IsBlockTag(const QString& name) {
    static const QStringList blocks{"p",   "div",     "li",      "ul", "ol", "h1",    "h2",
                                    "h3",  "h4",      "h5",      "h6", "tr", "table", "blockquote",
                                    "pre", "section", "article", "dd", "dt", "hr"};
    return blocks.contains(name);
}

// Decodes the entity that starts at `at` ("&..."), returning its characters
// and moving `at` past it; a lone "&" stays as it is.
QString DecodeEntity(const QString& html, qsizetype& at) {
    // Entities are short: look no further for the ";", so that a text of many
    // "&" without one is still read in one pass.
    constexpr qsizetype kLongestEntity = 12;
    const qsizetype end = QStringView(html).mid(at, kLongestEntity + 1).indexOf(u';') + at;
    if (end < at) {
        ++at;
        return QStringLiteral("&");
    }
    const QString name = html.mid(at + 1, end - at - 1);
    QString decoded;
    if (name.startsWith(u'#')) {
        bool ok = false;
        const uint code = name.startsWith(QLatin1String("#x"), Qt::CaseInsensitive)
                              ? name.mid(2).toUInt(&ok, 16)
                              : name.mid(1).toUInt(&ok, 10);
        if (ok && code > 0 && code <= 0x10FFFF) {
            const char32_t character = code;
            decoded = QString::fromUcs4(&character, 1);
        }
    } else {
        for (const auto& [entity, character] : kEntities) {
            if (name == QLatin1String(entity)) decoded = QChar(character);
        }
    }
    if (decoded.isNull()) {
        ++at;
        return QStringLiteral("&");
    }
    at = end + 1;
    return decoded;
}

class PlainTextBuilder {
  public:
    void addText(const QString& text) {
        for (const QChar character : text) {
            if (character.isSpace()) {
                pendingSpace_ = !line_.isEmpty();
            } else {
                if (pendingSpace_) line_ += u' ';
                pendingSpace_ = false;
                line_ += character;
            }
        }
    }
    // Ends the line, even an empty one.
    void lineBreak() {
        lines_.append(line_);
        line_.clear();
        pendingSpace_ = false;
    }
    // Ends the paragraph: a line break unless the line is already empty.
    void paragraphBreak() {
        if (!line_.isEmpty()) lineBreak();
    }
    QString result() {
        paragraphBreak();
        while (!lines_.isEmpty() && lines_.constLast().isEmpty()) lines_.removeLast();
        while (!lines_.isEmpty() && lines_.constFirst().isEmpty()) lines_.removeFirst();
        return lines_.join(u'\n');
    }

  private:
    QStringList lines_;
    QString line_;
    bool pendingSpace_ = false;
};

}  // namespace

QString HtmlToPlainText(const QString& html, HtmlLineBreaks sourceBreaks) {
    PlainTextBuilder builder;
    QString run;
    const auto flushRun = [&] {
        builder.addText(run);
        run.clear();
    };
    QString skipUntil;  // the closing tag of <script> or <style>, whose content is not text
    qsizetype at = 0;
    while (at < html.size()) {
        const QChar character = html[at];
        if (character == u'<') {
            const qsizetype close = html.indexOf(u'>', at + 1);
            if (close < 0) {  // not a tag: the rest is text
                if (skipUntil.isEmpty()) run += html.mid(at);
                break;
            }
            const QString tag = html.mid(at + 1, close - at - 1).trimmed();
            at = close + 1;
            if (tag.startsWith(u'!') || tag.startsWith(u'?')) continue;  // comment, doctype
            const bool closing = tag.startsWith(u'/');
            qsizetype nameEnd = closing ? 1 : 0;
            while (nameEnd < tag.size() && tag[nameEnd].isLetterOrNumber()) ++nameEnd;
            const QString name = tag.mid(closing ? 1 : 0, nameEnd - (closing ? 1 : 0)).toLower();
            if (!skipUntil.isEmpty()) {
                if (closing && name == skipUntil) skipUntil.clear();
                continue;
            }
            flushRun();
            if (!closing && (name == u"script" || name == u"style")) {
                skipUntil = name;
            } else if (name == u"br") {
                builder.lineBreak();
            } else if (IsBlockTag(name)) {
                builder.paragraphBreak();
            } else if (name == u"td" || name == u"th") {
                builder.addText(QStringLiteral(" "));
            }
            continue;
        }
        if (!skipUntil.isEmpty()) {
            ++at;
            continue;
        }
        if (character == u'&') {
            run += DecodeEntity(html, at);
            continue;
        }
        if (character == u'\n' && sourceBreaks == HtmlLineBreaks::AsBreak) {
            flushRun();
            builder.lineBreak();
        } else if (character != u'\r' || sourceBreaks == HtmlLineBreaks::AsSpace) {
            run += character;
        }
        ++at;
    }
    flushRun();
    return builder.result();
}

}  // namespace banks
