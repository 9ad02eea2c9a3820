#include "journal/attempt_reader.h"

#include <QCryptographicHash>
#include <utility>
#include <vector>

#include "journal/attempt_parts.h"
#include "journal/shared_texts.h"

namespace journal {

QByteArray LineDigest(std::string_view storedLine) {
    return QCryptographicHash::hash(
               QByteArrayView(storedLine.data(), static_cast<qsizetype>(storedLine.size())),
               QCryptographicHash::Sha256)
        .toHex();
}

void ReadAttempts(const QStringList& folders, const std::function<void(const Attempt&)>& onAttempt,
                  const std::function<void(const ReadFailure&)>& onSkipped) {
    // The headers first, so that the parts of an attempt meet wherever they
    // lie; then one attempt at a time, in the order they started, each file
    // read again by its name in its folder, where it must still be the same
    // file.
    SharedTexts texts;
    Takers takers;
    std::vector<Part> parts;
    const auto held =
        ListAttemptFiles(folders, [&](const HeldFolder& folder, const QByteArray& name) {
            LineSource lines(folder.handle, name);
            HeaderReading header = ReadHeader(folder, name, lines, texts, takers);
            if (header.failure) onSkipped(*header.failure);
            if (header.part) parts.push_back(std::move(*header.part));
        });
    parts.shrink_to_fit();
    examforge::FileOwners owners;
    const BodySource fromDisk = [&](const Part& part, Attempt& body, QString& reason,
                                    QString* owner) {
        return ReadBodyAgain(part, body, reason, owner, texts, owners);
    };
    JoinGroups(parts, fromDisk, onAttempt, onSkipped);
}

}  // namespace journal
