// The values of a one-line JSON object that a reader asks for by key, read
// with simdjson; the rest of the line is checked to be well-formed JSON and
// passed over.
#pragma once

#include <QByteArrayView>
#include <span>
#include <string_view>

namespace journal {

struct JsonField {
    enum class Kind {
        Missing,
        String,
        Number,
        Boolean,
        Other,  // null, an array or an object
    };
    Kind kind = Kind::Missing;
    std::string_view text;  // a string unescaped, valid until the next line is read
    double number = 0;
    bool boolean = false;
};

// Reads the line as one JSON object: fields[n] gets the value of keys[n],
// the last one where the key is repeated. False when the line is anything
// but one whole, well-formed JSON object, nested no deeper than 1024: what
// Qt's JSON parser takes, and takes alike.
bool ReadJsonObject(QByteArrayView line, std::span<const std::string_view> keys,
                    std::span<JsonField> fields);

}  // namespace journal
