// Texts that repeat across attempts (the digests of questions, answer
// digits, names of tests, candidates and hosts), held once and shared by
// every attempt read while they are kept.
#pragma once

#include <QByteArray>
#include <QString>
#include <string>
#include <string_view>
#include <unordered_map>

namespace journal {

class SharedTexts {
  public:
    // Forgets what it holds past this many texts, so that files of texts
    // that never repeat do not make it grow without end; what was handed
    // out stays as it was.
    static constexpr std::size_t MaxTexts = 1 << 16;

    QByteArray Bytes(std::string_view bytes);
    QString Text(std::string_view utf8);

  private:
    struct Hash {
        using is_transparent = void;
        std::size_t operator()(std::string_view text) const {
            return std::hash<std::string_view>{}(text);
        }
    };
    template <typename Value>
    using Table = std::unordered_map<std::string, Value, Hash, std::equal_to<>>;

    template <typename Value, typename Make>
    static Value Shared(Table<Value>& table, std::string_view key, Make make);

    Table<QByteArray> bytes_;
    Table<QString> texts_;
};

}  // namespace journal
