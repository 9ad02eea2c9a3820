#include "journal/attempt_folder_reader.h"

#include <QHash>
#include <algorithm>

#include "journal/attempt_parts.h"
#include "journal/packed_attempt.h"
#include "journal/shared_texts.h"

namespace journal {

// One file as last read, whole, in little room: its name's hash, its stamp,
// and in one array its header's fields and, when held, its body, packed.
struct AttemptFolderReader::File {
    // Of its name, seeded for the run: names that share one are told apart
    // by the file they name (their stamps' identity).
    std::size_t nameHash = 0;
    examforge::FileStamp stamp;
    std::unique_ptr<char[]> bytes;  // without a header of their own, as ten thousand are held
    const Taker* taker = nullptr;   // of its part; null when the header gave none
    // Of the few files refused: why, by the header or by the body.
    struct Refusal {
        std::optional<ReadFailure> header;
        QString body;
    };
    std::unique_ptr<Refusal> refusal;
    std::uint32_t owner = 0;  // in owners_
    std::uint32_t size = 0;   // of bytes
    bool stamped = false;     // the stamp is known
    bool held = false;        // the body, else read again from the disk at each read
    // By the read going on.
    bool seen = false;
    bool parsed = false;

    QByteArrayView packed() const { return {bytes.get(), qsizetype(size)}; }
    QString bodyReason() const { return refusal ? refusal->body : QString(); }
};

namespace {

std::size_t NameHash(QByteArrayView name) { return qHash(name, QHashSeed::globalSeed()); }

// Of a folder's files, sorted by their names' hashes, those of this hash
// (not through std::ranges, which clang before 16 cannot compile with
// libstdc++ 12).
struct HashOrder {
    using File = AttemptFolderReader::File;
    bool operator()(const File& file, std::size_t hash) const { return file.nameHash < hash; }
    bool operator()(std::size_t hash, const File& file) const { return hash < file.nameHash; }
};

auto SameHash(std::vector<AttemptFolderReader::File>& files, std::size_t hash) {
    return std::equal_range(files.begin(), files.end(), hash, HashOrder());
}

}  // namespace

// The logins of the owners of the files held, each once.
struct AttemptFolderReader::Owners {
    std::vector<QString> logins{QString()};
    QHash<QString, std::uint32_t> numbers{{QString(), 0}};

    std::uint32_t Of(const QString& login) {
        if (const auto found = numbers.constFind(login); found != numbers.constEnd()) return *found;
        const auto number = std::uint32_t(logins.size());
        logins.push_back(login);
        numbers.insert(login, number);
        return number;
    }
};

AttemptFolderReader::AttemptFolderReader(QStringList folders, qint64 heldBytes)
    : folders_(std::move(folders)),
      digests_(std::make_unique<PackedDigests>()),
      texts_(std::make_unique<SharedTexts>()),
      takers_(std::make_unique<Takers>()),
      owners_(std::make_unique<Owners>()),
      mostHeldBytes_(heldBytes) {}

AttemptFolderReader::~AttemptFolderReader() = default;

std::size_t AttemptFolderReader::digestsHeld() const { return digests_->held(); }

void AttemptFolderReader::Forget(File& file) {
    if (!file.held) return;
    heldBytes_ -= file.stamp.size;
    if (file.bodyReason().isEmpty()) {
        qsizetype at = 0;
        UnpackHeader(file.packed(), at);
        ReleaseBody(file.packed(), at, *digests_);
    }
    file.held = false;
}

void AttemptFolderReader::ReadAgain(File& file, const HeldFolder& folder, const QByteArray& name,
                                    LineSource& lines, examforge::FileOwners& owners) {
    Forget(file);
    file = File{};
    file.nameHash = NameHash(name);
    file.seen = file.parsed = true;
    file.stamped = lines.stamp().has_value();
    if (file.stamped) file.stamp = *lines.stamp();
    HeaderReading header = ReadHeader(folder, name, lines, *texts_, *takers_);
    if (header.failure) file.refusal.reset(new File::Refusal{header.failure, {}});
    if (!header.part) return;
    const Part& part = *header.part;
    file.taker = part.taker;
    QByteArray packed;
    PackHeader({part.id, part.part, part.start}, packed);
    if (heldBytes_ + file.stamp.size <= mostHeldBytes_) {
        Attempt body;
        const QString reason = ReadBodyLines(lines, body, *texts_);
        if (reason.isEmpty()) {
            PackBody(body, *digests_, packed);
            file.owner = owners_->Of(owners.Of(lines.descriptor()));
        } else {
            file.refusal.reset(new File::Refusal{std::nullopt, reason});
        }
        file.held = true;
        heldBytes_ += file.stamp.size;
    }
    // In as little room as its bytes take.
    file.size = std::uint32_t(packed.size());
    file.bytes.reset(new char[file.size]);
    std::copy(packed.cbegin(), packed.cend(), file.bytes.get());
}

void AttemptFolderReader::Read(const std::function<void(const Attempt&)>& onAttempt,
                               const std::function<void(const ReadFailure&)>& onSkipped) {
    examforge::FileOwners owners;
    std::vector<Part> parts;
    std::map<QString, std::vector<File>> now;
    // The files of the folder as last read.
    std::vector<File>* before = nullptr;
    const HeldFolder* listed = nullptr;
    const auto held =
        ListAttemptFiles(folders_, [&](const HeldFolder& folder, const QByteArray& name) {
            if (listed != &folder) {
                listed = &folder;
                before = &files_[folder.canonical];
            }
            std::vector<File>& files = now[folder.canonical];
            const std::size_t hash = NameHash(name);
            const auto [first, last] = SameHash(*before, hash);
            const auto kept =
                std::find_if(first, last, [](const File& each) { return !each.seen; });
            if (kept != last) {
                files.push_back(std::move(*kept));
                // Moved: nothing left to let go of, and not to be taken again.
                kept->held = false;
                kept->seen = true;
            } else {
                files.emplace_back();
                files.back().nameHash = hash;
            }
            File& file = files.back();
            file.seen = true;
            file.parsed = false;
            // Opened each time, so that a file replaced under the same name, or
            // a link or a FIFO put in its place, is told as on a first read.
            LineSource lines(folder.handle, name);
            // A file that did not fit is taken in once there is room.
            const bool fits =
                !file.held && file.taker && heldBytes_ + file.stamp.size <= mostHeldBytes_;
            if (!file.stamped || lines.stamp() != file.stamp || !lines.Open().isEmpty() || fits) {
                ReadAgain(file, folder, name, lines, owners);
            }
            if (file.refusal && file.refusal->header) onSkipped(*file.refusal->header);
            if (file.taker) {
                qsizetype at = 0;
                PackedHeader header = UnpackHeader(file.packed(), at);
                // In the folder this read holds open.
                parts.push_back({std::move(header.id), header.part, std::move(header.start),
                                 file.taker, &folder, name, file.stamp.identity});
            }
        });
    for (auto& [folder, files] : files_) {
        for (File& file : files) {
            if (!file.seen) Forget(file);
        }
    }
    files_ = std::move(now);
    for (auto& [folder, files] : files_) {
        files.shrink_to_fit();
        std::sort(files.begin(), files.end(),
                  [](const File& a, const File& b) { return a.nameHash < b.nameHash; });
        for (File& file : files) file.seen = false;
    }
    parts.shrink_to_fit();

    // Each part finds its file by its folder and name.
    const BodySource fromMemory = [&](const Part& part, Attempt& body, QString& reason,
                                      QString* owner) {
        const auto [first, last] = SameHash(files_.at(part.folder->canonical), NameHash(part.name));
        File& file = *std::find_if(
            first, last, [&](const File& each) { return each.stamp.identity == part.identity; });
        if (!file.held) {
            file.parsed = true;
            return ReadBodyAgain(part, body, reason, owner, *texts_, owners);
        }
        reason = file.bodyReason();
        if (!reason.isEmpty()) return false;
        qsizetype at = 0;
        UnpackHeader(file.packed(), at);
        UnpackBody(file.packed(), at, *digests_, *texts_, body);
        if (owner) *owner = owners_->logins[file.owner];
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
