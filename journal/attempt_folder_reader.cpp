#include "journal/attempt_folder_reader.h"

#include <algorithm>

#include "journal/attempt_parts.h"
#include "journal/packed_attempt.h"
#include "journal/shared_texts.h"

namespace journal {

// One file as last read, whole, in little room: its stamp, its header's
// fields packed (then its body, when held) and what was wrong with it.
struct AttemptFolderReader::File {
    QByteArray name;
    std::optional<examforge::FileStamp> stamp;
    QByteArray packed;
    const Taker* taker = nullptr;  // of its part; null when the header gave none
    QString owner;
    // Of the few files refused: why, by the header or by the body.
    struct Refusal {
        std::optional<ReadFailure> header;
        QString body;
    };
    std::unique_ptr<Refusal> refusal;
    bool held = false;  // the body, else read again from the disk at each read
    // By the read going on.
    bool seen = false;
    bool parsed = false;

    QString bodyReason() const { return refusal ? refusal->body : QString(); }
};

AttemptFolderReader::AttemptFolderReader(QStringList folders, qint64 heldBytes)
    : folders_(std::move(folders)),
      digests_(std::make_unique<PackedDigests>()),
      texts_(std::make_unique<SharedTexts>()),
      takers_(std::make_unique<Takers>()),
      mostHeldBytes_(heldBytes) {}

AttemptFolderReader::~AttemptFolderReader() = default;

void AttemptFolderReader::Read(const std::function<void(const Attempt&)>& onAttempt,
                               const std::function<void(const ReadFailure&)>& onSkipped) {
    examforge::FileOwners owners;
    std::vector<Part> parts;
    std::map<QString, std::vector<File>> now;
    // What a file held is let go of once it is read again or gone.
    const auto forget = [&](File& file) {
        if (!file.held) return;
        heldBytes_ -= file.stamp->size;
        if (!file.refusal || file.refusal->body.isEmpty()) {
            qsizetype at = 0;
            UnpackHeader(file.packed, at);
            ReleaseBody(file.packed, at, *digests_);
        }
        file.held = false;
    };
    // The files of the folder last read, and how far its listing has come.
    std::vector<File>* before = nullptr;
    std::size_t next = 0;
    const HeldFolder* listed = nullptr;
    const auto held =
        ListAttemptFiles(folders_, [&](const HeldFolder& folder, const QByteArray& name) {
            if (listed != &folder) {
                listed = &folder;
                before = &files_[folder.canonical];
                next = 0;
            }
            // The listing is sorted as the files were: those before this name are gone.
            while (next < before->size() && (*before)[next].name < name) ++next;
            std::vector<File>& files = now[folder.canonical];
            if (next < before->size() && (*before)[next].name == name) {
                File& kept = (*before)[next++];
                files.push_back(std::move(kept));
                kept.held = false;  // moved: nothing left to let go of
            } else {
                files.push_back({});
                files.back().name = name;
            }
            File& file = files.back();
            file.seen = true;
            file.parsed = false;
            // Opened each time, so that a file replaced under the same name, or
            // a link or a FIFO put in its place, is told as on a first read.
            LineSource lines(folder.handle, name);
            // A file that did not fit is taken in once there is room.
            const bool fits =
                !file.held && file.taker && heldBytes_ + file.stamp->size <= mostHeldBytes_;
            if (!file.stamp || lines.stamp() != file.stamp || !lines.Open().isEmpty() || fits) {
                forget(file);
                file = File{name, lines.stamp(), {}, nullptr, {}, nullptr, false, true, true};
                HeaderReading header = ReadHeader(folder, name, lines, *texts_, *takers_);
                if (header.failure) file.refusal.reset(new File::Refusal{header.failure, {}});
                if (header.part) {
                    const Part& part = *header.part;
                    file.taker = part.taker;
                    PackHeader({part.id, part.part, part.start}, file.packed);
                }
                if (file.taker && heldBytes_ + file.stamp->size <= mostHeldBytes_) {
                    Attempt body;
                    const QString reason = ReadBodyLines(lines, body, *texts_);
                    if (reason.isEmpty()) {
                        PackBody(body, *digests_, file.packed);
                        file.owner = owners.Of(lines.descriptor());
                    } else {
                        file.refusal.reset(new File::Refusal{std::nullopt, reason});
                    }
                    file.packed.squeeze();
                    file.held = true;
                    heldBytes_ += file.stamp->size;
                }
            }
            if (file.refusal && file.refusal->header) onSkipped(*file.refusal->header);
            if (file.taker) {
                qsizetype at = 0;
                PackedHeader header = UnpackHeader(file.packed, at);
                // In the folder this read holds open.
                parts.push_back({std::move(header.id), header.part, std::move(header.start),
                                 file.taker, &folder, file.name, file.stamp->identity});
            }
        });
    for (auto& [folder, files] : files_) {
        for (File& file : files) {
            if (!file.seen) forget(file);
        }
    }
    files_ = std::move(now);
    for (auto& [folder, files] : files_) {
        for (File& file : files) file.seen = false;
    }
    parts.shrink_to_fit();

    // Each part finds its file by its folder and name.
    const BodySource fromMemory = [&](const Part& part, Attempt& body, QString& reason,
                                      QString* owner) {
        std::vector<File>& files = files_.at(part.folder->canonical);
        File& file = *std::lower_bound(
            files.begin(), files.end(), part.name,
            [](const File& each, const QByteArray& name) { return each.name < name; });
        if (!file.held) {
            file.parsed = true;
            return ReadBodyAgain(part, body, reason, owner, *texts_, owners);
        }
        reason = file.bodyReason();
        if (!reason.isEmpty()) return false;
        qsizetype at = 0;
        UnpackHeader(file.packed, at);
        UnpackBody(file.packed, at, *digests_, *texts_, body);
        if (owner) *owner = file.owner;
        return true;
    };
    JoinGroups(parts, fromMemory, onAttempt, onSkipped);
    filesParsed_ = 0;
    for (const auto& [folder, files] : files_) {
        filesParsed_ += int(std::count_if(files.begin(), files.end(),
                                          [](const File& file) { return file.parsed; }));
    }
}

}  // namespace journal
