#include "journal/attempt_folder_reader.h"

#include <vector>

#include "journal/attempt_parts.h"
#include "journal/shared_texts.h"

namespace journal {

// One file as last read, whole: what its header and its body came to.
struct AttemptFolderReader::File {
    std::optional<examforge::FileStamp> stamp;
    HeaderReading header;
    Attempt body;
    QString bodyReason;
    QString owner;
    bool seen = false;  // by the read going on
};

AttemptFolderReader::AttemptFolderReader(QStringList folders)
    : folders_(std::move(folders)),
      texts_(std::make_unique<SharedTexts>()),
      takers_(std::make_unique<Takers>()) {}

AttemptFolderReader::~AttemptFolderReader() = default;

void AttemptFolderReader::Read(const std::function<void(const Attempt&)>& onAttempt,
                               const std::function<void(const ReadFailure&)>& onSkipped) {
    filesParsed_ = 0;
    for (auto& [key, file] : files_) file.seen = false;
    examforge::FileOwners owners;
    std::vector<Part> parts;
    const auto held =
        ListAttemptFiles(folders_, [&](const HeldFolder& folder, const QByteArray& name) {
            File& file = files_[{folder.canonical, name}];
            file.seen = true;
            // Opened each time, so that a file replaced under the same name, or
            // a link or a FIFO put in its place, is told as on a first read.
            LineSource lines(folder.handle, name);
            if (!file.stamp || lines.stamp() != file.stamp || !lines.Open().isEmpty()) {
                ++filesParsed_;
                file = File{
                    lines.stamp(), ReadHeader(folder, name, lines, *texts_, *takers_), {}, {}, {},
                    true};
                if (file.header.part) {
                    file.header.part->folder = nullptr;  // let go with this read
                    file.bodyReason = ReadBodyLines(lines, file.body, *texts_);
                    if (file.bodyReason.isEmpty()) file.owner = owners.Of(lines.descriptor());
                }
            }
            if (file.header.failure) onSkipped(*file.header.failure);
            if (file.header.part) {
                Part part = *file.header.part;
                // In the folder this read holds open.
                part.folder = &folder;
                parts.push_back(std::move(part));
            }
        });
    std::erase_if(files_, [](const auto& entry) { return !entry.second.seen; });

    // Each part finds its file by its folder and name.
    const BodySource fromMemory = [&](const Part& part, Attempt& body, QString& reason,
                                      QString* owner) {
        const File& file = files_.at({part.folder->canonical, part.name});
        reason = file.bodyReason;
        if (!reason.isEmpty()) return false;
        body = file.body;
        if (owner) *owner = file.owner;
        return true;
    };
    JoinGroups(parts, fromMemory, onAttempt, onSkipped);
}

}  // namespace journal
