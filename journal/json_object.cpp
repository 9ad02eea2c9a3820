/*
 * Reads chosen fields of a JSON line in one forward pass with simdjson, and gives the line to Qt's
 * parser only when that pass fails. Values nobody asked for are still walked to their end, because
 * simdjson's on-demand reader parses lazily and would not notice an error inside a value it
 * skipped. The parser and the buffers are kept per thread, and the string views handed out point
 * into them, so a caller must copy a text before the same thread reads its next line.
 */
#include "journal/json_object.h"

#include <simdjson.h>

#include <QJsonDocument>
#include <QJsonObject>
#include <QLatin1String>
#include <string>
#include <vector>

namespace journal {

namespace {

namespace ondemand = simdjson::ondemand;
using Type = ondemand::json_type;

// As deep as Qt's JSON parser nests.
inline constexpr int MaxDepth = 1024;

// Takes the value whole, so that a malformed one anywhere in the line fails
// it, as a full parse would.
bool IsWellFormed(ondemand::value value, int depth) {
    // The depth counts the value itself, with the outer object as 1, so the object's own fields
    // come in at 2.
    if (depth > MaxDepth) return false;
    Type type{};
    if (value.type().get(type)) return false;
    switch (type) {
        case Type::object: {
            ondemand::object object;
            if (value.get_object().get(object)) return false;
            for (auto field : object) {
                std::string_view key;
                ondemand::value inner;
                if (field.unescaped_key().get(key) || field.value().get(inner) ||
                    !IsWellFormed(inner, depth + 1)) {
                    return false;
                }
            }
            return true;
        }
        case Type::array: {
            ondemand::array array;
            if (value.get_array().get(array)) return false;
            for (auto element : array) {
                ondemand::value inner;
                if (element.get(inner) || !IsWellFormed(inner, depth + 1)) return false;
            }
            return true;
        }
        case Type::string: {
            std::string_view text;
            return !value.get_string().get(text);
        }
        case Type::number: {
            double number = 0;
            return !value.get_double().get(number);
        }
        case Type::boolean: {
            bool boolean = false;
            return !value.get_bool().get(boolean);
        }
        case Type::null: {
            bool null = false;
            // The type is told from the first character alone, so a misspelt word starting with
            // "n" gets here too; only a real null passes.
            return !value.is_null().get(null) && null;
        }
    }
    return false;
}

bool ReadField(ondemand::value value, JsonField& field) {
    // A repeated key comes here again, and the reset drops what the earlier value left: after
    // {"a":1,"a":"x"} the field is the string "x" with number 0.
    field = {};
    Type type{};
    if (value.type().get(type)) return false;
    switch (type) {
        case Type::string:
            field.kind = JsonField::Kind::String;
            return !value.get_string().get(field.text);
        case Type::number:
            field.kind = JsonField::Kind::Number;
            return !value.get_double().get(field.number);
        case Type::boolean:
            field.kind = JsonField::Kind::Boolean;
            return !value.get_bool().get(field.boolean);
        case Type::null:
        case Type::array:
        case Type::object:
            field.kind = JsonField::Kind::Other;
            // The content is not handed out, but it has to be walked for an error inside it to
            // fail the line.
            return IsWellFormed(value, 2);
    }
    return false;
}

// Qt's parser takes a little that simdjson refuses (a lone surrogate
// escaped, a control character unescaped in a string); such a line is read
// as Qt reads it, so that what the journal took before it still takes.
bool ReadWithQt(QByteArrayView line, std::span<const std::string_view> keys,
                std::span<JsonField> fields) {
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(line.toByteArray(), &error);
    if (error.error != QJsonParseError::NoError || !document.isObject()) return false;
    const QJsonObject object = document.object();
    // field.text points into these copies, so they must outlive the call; the next line this
    // thread reads through Qt replaces them.
    thread_local std::vector<QByteArray> texts;
    texts.assign(keys.size(), {});
    for (std::size_t at = 0; at < keys.size(); ++at) {
        // Keys are taken as Latin-1 here but compared as UTF-8 bytes in ReadWithSimdjson, so the
        // two agree only on ASCII keys.
        const QJsonValue value =
            object.value(QLatin1String(keys[at].data(), qsizetype(keys[at].size())));
        JsonField& field = fields[at];
        if (value.isString()) {
            texts[at] = value.toString().toUtf8();
            field.kind = JsonField::Kind::String;
            field.text = std::string_view(texts[at].constData(), std::size_t(texts[at].size()));
        } else if (value.isDouble()) {
            field.kind = JsonField::Kind::Number;
            field.number = value.toDouble();
        } else if (value.isBool()) {
            field.kind = JsonField::Kind::Boolean;
            field.boolean = value.toBool();
        } else if (!value.isUndefined()) {
            // A JSON null is Other; a key that is absent gives an undefined value and leaves the
            // field Missing.
            field.kind = JsonField::Kind::Other;
        }
    }
    return true;
}

bool ReadWithSimdjson(QByteArrayView line, std::span<const std::string_view> keys,
                      std::span<JsonField> fields) {
    // simdjson reads a little past the end of its input: the line is copied
    // where it may. Each thread keeps its parser and its buffers.
    thread_local ondemand::parser parser;
    thread_local std::string padded;
    const auto length = static_cast<std::size_t>(line.size());
    padded.assign(line.data(), length);
    // The padding is only room to read into: iterate() gets the true length apart from the padded
    // size.
    padded.resize(length + simdjson::SIMDJSON_PADDING);

    ondemand::document document;
    ondemand::object object;
    if (parser.iterate(padded.data(), length, padded.size()).get(document) ||
        document.get_object().get(object)) {
        return false;
    }
    for (auto field : object) {
        std::string_view key;
        ondemand::value value;
        if (field.unescaped_key().get(key) || field.value().get(value)) return false;
        // Ends at keys.size() for a key nobody asked for. The first match wins, so a key listed
        // twice in keys would fill only its first field.
        std::size_t at = 0;
        while (at < keys.size() && keys[at] != key) ++at;
        if (!(at < keys.size() ? ReadField(value, fields[at]) : IsWellFormed(value, 2))) {
            return false;
        }
    }
    // Nothing but white space after the object.
    return document.current_location().error() == simdjson::OUT_OF_BOUNDS;
}

}  // namespace

// fields must be at least as long as keys, since a key's index is used for both.
bool ReadJsonObject(QByteArrayView line, std::span<const std::string_view> keys,
                    std::span<JsonField> fields) {
    for (JsonField& field : fields) field = {};
    if (ReadWithSimdjson(line, keys, fields)) return true;
    // The failed pass may have filled some fields before it met the error, and ReadWithQt does not
    // touch those whose key is absent.
    for (JsonField& field : fields) field = {};
    return ReadWithQt(line, keys, fields);
}

}  // namespace journal
