#include "journal/attempt_folder_reader.h"

#include <algorithm>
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
    bool held = false;  // the body, else read again from the disk at each read
    // By the read going on.
    bool seen = false;
    bool parsed = false;
};

AttemptFolderReader::AttemptFolderReader(QStringList folders, qint64 heldBytes)
    : folders_(std::move(folders)),
      texts_(std::make_unique<SharedTexts>()),
      takers_(std::make_unique<Takers>()),
      mostHeldBytes_(heldBytes) {}

AttemptFolderReader::~AttemptFolderReader() = default;

void AttemptFolderReader::Read(const std::function<void(const Attempt&)>& onAttempt,
                               const std::function<void(const ReadFailure&)>& onSkipped) {
    for (auto& [key, file] : files_) file.seen = file.parsed = false;
    examforge::FileOwners owners;
    std::vector<Part> parts;
    const auto held =
        ListAttemptFiles(folders_, [&](const HeldFolder& folder, const QByteArray& name) {
            File& file = files_[{folder.canonical, name}];
            file.seen = true;
            // Opened each time, so that a file replaced under the same name, or
            // a link or a FIFO put in its place, is told as on a first read.
            LineSource lines(folder.handle, name);
            // A file that did not fit is taken in once there is room.
            const bool fits =
                !file.held && file.header.part && heldBytes_ + file.stamp->size <= mostHeldBytes_;
            if (!file.stamp || lines.stamp() != file.stamp || !lines.Open().isEmpty() || fits) {
                if (file.held) heldBytes_ -= file.stamp->size;
                file = File{lines.stamp(),
                            ReadHeader(folder, name, lines, *texts_, *takers_),
                            {},
                            {},
                            {},
                            false,
                            true,
                            true};
                if (file.header.part) file.header.part->folder = nullptr;  // of this read
                if (file.header.part && heldBytes_ + file.stamp->size <= mostHeldBytes_) {
                    file.bodyReason = ReadBodyLines(lines, file.body, *texts_);
                    if (file.bodyReason.isEmpty()) file.owner = owners.Of(lines.descriptor());
                    file.held = true;
                    heldBytes_ += file.stamp->size;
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
    std::erase_if(files_, [&](const auto& entry) {
        if (!entry.second.seen && entry.second.held) heldBytes_ -= entry.second.stamp->size;
        return !entry.second.seen;
    });

    // Each part finds its file by its folder and name.
    const BodySource fromMemory = [&](const Part& part, Attempt& body, QString& reason,
                                      QString* owner) {
        File& file = files_.at({part.folder->canonical, part.name});
        if (!file.held) {
            file.parsed = true;
            return ReadBodyAgain(part, body, reason, owner, *texts_, owners);
        }
        reason = file.bodyReason;
        if (!reason.isEmpty()) return false;
        body = file.body;
        if (owner) *owner = file.owner;
        return true;
    };
    JoinGroups(parts, fromMemory, onAttempt, onSkipped);
    filesParsed_ = int(std::count_if(files_.begin(), files_.end(),
                                     [](const auto& entry) { return entry.second.parsed; }));
}

}  // namespace journal
