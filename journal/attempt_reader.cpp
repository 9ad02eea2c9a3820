#include "journal/attempt_reader.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QSet>
#include <algorithm>
#include <map>
#include <optional>
#include <utility>
#include <vector>

#include "journal/attempt_lines.h"
#include "qtcommon/platform/file_owner.h"
#include "qtcommon/platform/folder_handle.h"

namespace journal {

namespace {

// Far beyond any real attempt (a question line takes some 150 bytes), and
// small enough to hold one attempt in memory.
inline constexpr qint64 MaxFileBytes = qint64{64} << 20;
inline constexpr qint64 MaxLineBytes = qint64{64} << 10;

const QByteArray AttemptFileSuffix = QByteArrayLiteral(".jsonl");

// One file of an attempt, known by its header; read again by its name in
// its folder, where it must still be the same file.
struct Part {
    AttemptHeader header;
    QString path;
    const examforge::FolderHandle* folder = nullptr;
    QByteArray name;
    examforge::FileIdentity identity;
};

// The name of an attempt's file, as the runner gives it; hidden files are
// not the runner's either.
bool IsAttemptFileName(const QByteArray& name) {
    return !name.startsWith('.') && name.size() > AttemptFileSuffix.size() &&
           name.right(AttemptFileSuffix.size()).toLower() == AttemptFileSuffix;
}

// The name for a message: bytes that are not UTF-8 are shown as \xFF.
QString VisibleName(const QByteArray& name) {
    QString visible;
    for (qsizetype at = 0; at < name.size();) {
        const auto lead = static_cast<unsigned char>(name[at]);
        const qsizetype length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
        const QByteArrayView piece =
            QByteArrayView(name).sliced(at, qMin(length, name.size() - at));
        if (lead >= 0x80 && (piece.size() < length || !piece.isValidUtf8())) {
            visible += QStringLiteral("\\x") + QString::number(lead, 16).toUpper();
            ++at;
            continue;
        }
        visible += QString::fromUtf8(piece);
        at += piece.size();
    }
    return visible;
}

QString RefusalReason(examforge::EntryRefusal refusal) {
    switch (refusal) {
        case examforge::EntryRefusal::Link:
            return QStringLiteral("это ссылка, а не файл попытки");
        case examforge::EntryRefusal::NotRegular:
            return QStringLiteral("это не обычный файл");
        case examforge::EntryRefusal::Unopenable:
        case examforge::EntryRefusal::None:
            break;
    }
    return QStringLiteral("файл не открывается");
}

QString FaultReason(LineFault fault, qint64 lineNumber) {
    switch (fault) {
        case LineFault::Foreign:
            return QStringLiteral("это не файл попытки");
        case LineFault::LaterVersion:
            return QStringLiteral("файл попытки более новой версии программы");
        case LineFault::Damaged:
        case LineFault::None:
            break;
    }
    return QStringLiteral("строка %1 повреждена").arg(lineNumber);
}

// Gives the whole lines of an attempt file, without their LF; a last line
// that no LF ends was torn by a crash and is not given.
class LineSource {
  public:
    // The entry of the folder, opened without following a link and only if
    // it is a regular file: a FIFO would hang the reader, a link would lead
    // it to any file.
    LineSource(const examforge::FolderHandle& folder, const QByteArray& name) {
        examforge::OpenedEntry entry = folder.OpenForReading(name);
        if (!entry.file.isValid()) {
            reason_ = RefusalReason(entry.refusal);
            return;
        }
        identity_ = examforge::IdentityOf(entry.file.get());
        if (!file_.open(entry.file.release(), QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
            reason_ = RefusalReason(examforge::EntryRefusal::Unopenable);
        }
    }

    // Empty when the file opened and is not too large; else the reason.
    QString Open() {
        if (!reason_.isEmpty()) return reason_;
        if (file_.size() > MaxFileBytes) return QStringLiteral("файл слишком велик");
        return {};
    }

    // The file opened; nothing when it is not known.
    const std::optional<examforge::FileIdentity>& identity() const { return identity_; }
    // The login of the owner of the file read.
    QString owner() const { return examforge::FileOwnerOf(file_.handle()); }

    // False at the end, at a torn line or on a failure, which reason() tells;
    // torn() then gives what there is of a torn line.
    bool Next(QByteArray& line) {
        // A piece at a time, so that a line takes the memory of its length
        // and reading stops soon after the limit.
        line.clear();
        char piece[1024];
        while (!line.endsWith('\n') && line.size() <= MaxLineBytes) {
            const qint64 length = file_.readLine(piece, sizeof piece);
            if (length <= 0) break;
            line.append(piece, static_cast<qsizetype>(length));
        }
        if (line.isEmpty()) {
            if (file_.error() != QFileDevice::NoError) reason_ = QStringLiteral("файл не читается");
            return false;
        }
        if (!line.endsWith('\n')) {
            if (line.size() > MaxLineBytes) {
                reason_ = QStringLiteral("строка %1 слишком длинна").arg(number_ + 1);
            }
            torn_ = line;
            return false;
        }
        line.chop(1);
        ++number_;
        return true;
    }

    qint64 number() const { return number_; }
    const QString& reason() const { return reason_; }
    const QByteArray& torn() const { return torn_; }

  private:
    QFile file_;
    std::optional<examforge::FileIdentity> identity_;
    qint64 number_ = 0;
    QString reason_;
    QByteArray torn_;
};

// A file cut off by a crash before its header was whole: empty, or the start
// of a header.
bool IsTornHeader(const QByteArray& torn) {
    const QByteArrayView start(HeaderStart);
    return start.startsWith(torn) || torn.startsWith(start);
}

// The header of the entry name of the folder, named in messages by the path
// of shownFolder.
std::optional<Part> ReadHeader(const examforge::FolderHandle& folder, const QString& shownFolder,
                               const QByteArray& name,
                               const std::function<void(const ReadFailure&)>& onSkipped) {
    const QString path = QDir(shownFolder).filePath(VisibleName(name));
    if (!name.isValidUtf8()) {
        // Its path could not be told to the teacher nor opened again by it.
        onSkipped({path, QStringLiteral("имя файла не в кодировке UTF-8")});
        return std::nullopt;
    }
    LineSource lines(folder, name);
    QString reason = lines.Open();
    QByteArray line;
    Part part{{}, path, &folder, name, lines.identity().value_or(examforge::FileIdentity{})};
    if (reason.isEmpty() && !lines.identity()) reason = QStringLiteral("файл не читается");
    if (reason.isEmpty() && !lines.Next(line)) {
        if (lines.reason().isEmpty() && IsTornHeader(lines.torn())) return std::nullopt;
        reason = lines.reason().isEmpty() ? QStringLiteral("это не файл попытки") : lines.reason();
    }
    if (reason.isEmpty()) {
        const LineFault fault = ReadHeaderLine(line, part.header);
        if (fault != LineFault::None) reason = FaultReason(fault, 1);
    }
    if (!reason.isEmpty()) {
        onSkipped({path, reason});
        return std::nullopt;
    }
    return part;
}

// The questions and the ending of one file, and its owner when asked;
// false with the reason when it is damaged, or is no longer the file whose
// header was read.
bool ReadBody(const Part& part, Attempt& body, QString& reason, QString* owner = nullptr) {
    LineSource lines(*part.folder, part.name);
    reason = lines.Open();
    if (reason.isEmpty() && lines.identity() != part.identity) {
        reason = QStringLiteral("файл заменён другим во время чтения");
    }
    QByteArray line;
    if (reason.isEmpty()) lines.Next(line);  // the header, read before
    while (reason.isEmpty() && lines.Next(line)) {
        const LineFault fault = ReadBodyLine(line, body);
        if (fault != LineFault::None) reason = FaultReason(fault, lines.number());
    }
    if (reason.isEmpty()) reason = lines.reason();
    if (owner && reason.isEmpty()) *owner = lines.owner();
    return reason.isEmpty();
}

// Adds a later part to the attempt. A line that was written whole in one
// folder although its sync failed there is written again in the next one:
// questions come in the order of their lines, so one that is not past the
// last line so far is such a copy.
void Join(Attempt& attempt, Attempt&& part) {
    for (GradedQuestion& question : part.questions) {
        if (!attempt.questions.empty() && question.line <= attempt.questions.back().line) continue;
        attempt.questions.push_back(std::move(question));
    }
    if (part.ending != AttemptEnding::Open) {
        attempt.ending = part.ending;
        attempt.right = part.right;
        attempt.wrong = part.wrong;
        attempt.share = part.share;
        attempt.end = part.end;
    }
}

bool SameBody(const Attempt& a, const Attempt& b) {
    return a.questions == b.questions && a.ending == b.ending && a.right == b.right &&
           a.wrong == b.wrong && a.share == b.share && a.end == b.end;
}

// The same header but for the part number, under the same file name: what
// the journal writes for each part of one attempt.
bool SameStart(const Part& a, const Part& b) {
    const AttemptHeader& x = a.header;
    const AttemptHeader& y = b.header;
    return x.id == y.id && x.testName == y.testName && x.candidate == y.candidate &&
           x.start == y.start && QFileInfo(a.path).fileName() == QFileInfo(b.path).fileName();
}

// The parts of a group without the copies among them: a results folder
// copied elsewhere and read beside its original gives each of its files
// twice, with the same part number and the same lines.
std::vector<const Part*> WithoutCopies(const std::vector<Part>& parts) {
    std::vector<const Part*> kept;
    for (const Part& part : parts) {
        const bool copy = std::any_of(kept.begin(), kept.end(), [&](const Part* earlier) {
            if (earlier->header.part != part.header.part || !SameStart(*earlier, part))
                return false;
            Attempt a, b;
            QString reason;
            return ReadBody(*earlier, a, reason) && ReadBody(part, b, reason) && SameBody(a, b);
        });
        if (!copy) kept.push_back(&part);
    }
    return kept;
}

// Whether the files, in the order of their part numbers, are the parts of
// one attempt: the journal gives each part a number of its own, in a folder
// of its own under the same name, with the same header.
bool ArePartsOfOne(const std::vector<const Part*>& parts) {
    for (std::size_t at = 1; at < parts.size(); ++at) {
        if (parts[at]->header.part == parts[at - 1]->header.part ||
            !SameStart(*parts[at], *parts[at - 1])) {
            return false;
        }
    }
    return true;
}

Attempt Started(const AttemptHeader& header) {
    Attempt attempt;
    attempt.id = header.id;
    attempt.testName = header.testName;
    attempt.candidate = header.candidate;
    attempt.start = header.start;
    attempt.schoolClass = header.schoolClass;
    attempt.gradedBy = header.gradedBy;
    return attempt;
}

// Reads the part into the attempt; false, with the file named, when it is
// damaged.
bool AddPart(Attempt& attempt, const Part& part,
             const std::function<void(const ReadFailure&)>& onSkipped) {
    Attempt body;
    QString reason;
    QString owner;
    if (!ReadBody(part, body, reason, &owner)) {
        onSkipped({part.path, reason});
        return false;
    }
    Join(attempt, std::move(body));
    attempt.files.append(part.path);
    attempt.fileOwners.append(owner);
    return true;
}

// The files of one id, in the order of their part numbers: one attempt when
// they are its parts; else each file is an attempt of its own, naming the
// others, for a copied or forged id must not join another's lines.
void ReadGroup(const std::vector<Part>& group, const std::function<void(const Attempt&)>& onAttempt,
               const std::function<void(const ReadFailure&)>& onSkipped) {
    const std::vector<const Part*> parts = WithoutCopies(group);
    if (ArePartsOfOne(parts)) {
        Attempt attempt = Started(parts.front()->header);
        bool any = false;
        for (const Part* part : parts) any = AddPart(attempt, *part, onSkipped) || any;
        if (any) onAttempt(attempt);
        return;
    }
    for (const Part* part : parts) {
        Attempt attempt = Started(part->header);
        if (!AddPart(attempt, *part, onSkipped)) continue;
        for (const Part* other : parts) {
            if (other != part) attempt.sameIdFiles.append(other->path);
        }
        onAttempt(attempt);
    }
}

}  // namespace

QByteArray LineDigest(std::string_view storedLine) {
    return QCryptographicHash::hash(
               QByteArrayView(storedLine.data(), static_cast<qsizetype>(storedLine.size())),
               QCryptographicHash::Sha256)
        .toHex();
}

void ReadAttempts(const QStringList& folders, const std::function<void(const Attempt&)>& onAttempt,
                  const std::function<void(const ReadFailure&)>& onSkipped) {
    // The headers first, so that the parts of an attempt meet wherever they
    // lie; then one attempt at a time, in the order they started.
    std::map<QString, std::vector<Part>> groups;
    QSet<QString> seenFolders;
    // Each folder is held open while its files are read, so that what is
    // read of them is what its listing named, whatever its path comes to
    // lead to meanwhile.
    std::vector<examforge::FolderHandle> held;
    held.reserve(static_cast<std::size_t>(folders.size()));
    for (const QString& folder : folders) {
        // A folder named through links is read where they lead now.
        const QString canonical = QDir(folder).canonicalPath();
        if (canonical.isEmpty() || seenFolders.contains(canonical)) continue;
        seenFolders.insert(canonical);
        examforge::FolderHandle opened = examforge::FolderHandle::Open(canonical);
        // A folder that cannot be listed (a drop box, to a candidate) shows
        // no attempts.
        std::vector<QByteArray> names = opened.Entries().value_or(std::vector<QByteArray>{});
        std::sort(names.begin(), names.end());
        held.push_back(std::move(opened));
        const examforge::FolderHandle& dir = held.back();
        for (const QByteArray& name : names) {
            if (!IsAttemptFileName(name)) continue;
            if (auto part = ReadHeader(dir, folder, name, onSkipped)) {
                groups[part->header.id].push_back(std::move(*part));
            }
        }
    }

    std::vector<std::vector<Part>*> order;
    order.reserve(groups.size());
    for (auto& [id, parts] : groups) {
        std::stable_sort(parts.begin(), parts.end(), [](const Part& a, const Part& b) {
            return a.header.part < b.header.part;
        });
        order.push_back(&parts);
    }
    std::stable_sort(order.begin(), order.end(), [](auto* a, auto* b) {
        return a->front().header.start < b->front().header.start;
    });
    for (auto* parts : order) ReadGroup(*parts, onAttempt, onSkipped);
}

}  // namespace journal
