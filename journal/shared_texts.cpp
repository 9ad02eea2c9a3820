/*
 * Looks a text up by its view, and only on a miss copies the key and builds the Qt value, whose
 * data the copies handed out then share.
 */
#include "journal/shared_texts.h"

namespace journal {

template <typename Value, typename Make>
Value SharedTexts::Shared(Table<Value>& table, std::string_view key, Make make) {
    if (const auto found = table.find(key); found != table.end()) return found->second;
    // Emptied before the insertion, so the table never holds more than MaxTexts.
    if (table.size() >= MaxTexts) table.clear();
    return table.emplace(std::string(key), make()).first->second;
}

QByteArray SharedTexts::Bytes(std::string_view bytes) {
    return Shared(bytes_, bytes,
                  [&] { return QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size())); });
}

QString SharedTexts::Text(std::string_view utf8) {
    return Shared(texts_, utf8, [&] {
        return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
    });
}

}  // namespace journal
