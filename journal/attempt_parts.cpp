#include "journal/attempt_parts.h"

#include <QDir>
#include <QSet>
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <deque>
#include <numeric>
#include <utility>

#include "journal/shared_texts.h"

namespace journal {

namespace {

// Far beyond any real attempt (a question line takes some 150 bytes), and
// small enough to hold one attempt in memory.
inline constexpr qint64 MaxFileBytes = qint64{64} << 20;
inline constexpr qsizetype MaxLineBytes = qsizetype{64} << 10;
// What one read asks for: a header line at first, as the first look at a
// file wants that alone; then a whole attempt file as a rule.
inline constexpr qsizetype FirstBlock = 1024;
inline constexpr qsizetype ReadBlock = qsizetype{32} << 10;

const QByteArray AttemptFileSuffix = QByteArrayLiteral(".jsonl");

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

// A file cut off by a crash before its header was whole: empty, or the start
// of a header.
bool IsTornHeader(const QByteArray& torn) {
    const QByteArrayView start(HeaderStart);
    return start.startsWith(torn) || torn.startsWith(start);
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
    return a.id == b.id && a.taker == b.taker && a.start == b.start && a.name == b.name;
}

// The parts of a group without the copies among them: a results folder
// copied elsewhere and read beside its original gives each of its files
// twice, with the same part number and the same lines.
std::vector<const Part*> WithoutCopies(const std::vector<const Part*>& parts,
                                       const BodySource& bodies) {
    std::vector<const Part*> kept;
    for (const Part* each : parts) {
        const Part& part = *each;
        const bool copy = std::any_of(kept.begin(), kept.end(), [&](const Part* earlier) {
            if (earlier->part != part.part || !SameStart(*earlier, part)) return false;
            Attempt a, b;
            QString reason;
            return bodies(*earlier, a, reason, nullptr) && bodies(part, b, reason, nullptr) &&
                   SameBody(a, b);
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
        if (parts[at]->part == parts[at - 1]->part || !SameStart(*parts[at], *parts[at - 1])) {
            return false;
        }
    }
    return true;
}

Attempt Started(const Part& part) {
    Attempt attempt;
    attempt.id = part.id;
    attempt.testName = part.taker->testName;
    attempt.candidate = part.taker->candidate;
    attempt.schoolClass = part.taker->schoolClass;
    attempt.gradedBy = part.taker->gradedBy;
    attempt.mark = part.taker->mark;
    attempt.start = part.start;
    return attempt;
}

// Reads the part into the attempt; false, with the file named, when it is
// damaged.
bool AddPart(Attempt& attempt, const Part& part, const BodySource& bodies,
             const OnSkipped& onSkipped) {
    Attempt body;
    QString reason;
    QString owner;
    if (!bodies(part, body, reason, &owner)) {
        onSkipped({PathOf(*part.folder, part.name), reason});
        return false;
    }
    Join(attempt, std::move(body));
    attempt.files.append(PathOf(*part.folder, part.name));
    attempt.fileOwners.append(owner);
    return true;
}

// The files of one id, in the order of their part numbers: one attempt when
// they are its parts; else each file is an attempt of its own, naming the
// others, for a copied or forged id must not join another's lines.
void ReadGroup(const std::vector<const Part*>& group, const BodySource& bodies,
               const OnAttempt& onAttempt, const OnSkipped& onSkipped) {
    const std::vector<const Part*> parts = WithoutCopies(group, bodies);
    if (ArePartsOfOne(parts)) {
        Attempt attempt = Started(*parts.front());
        bool any = false;
        for (const Part* part : parts) any = AddPart(attempt, *part, bodies, onSkipped) || any;
        if (any) onAttempt(attempt);
        return;
    }
    for (const Part* part : parts) {
        Attempt attempt = Started(*part);
        if (!AddPart(attempt, *part, bodies, onSkipped)) continue;
        for (const Part* other : parts) {
            if (other != part) attempt.sameIdFiles.append(PathOf(*other->folder, other->name));
        }
        onAttempt(attempt);
    }
}

}  // namespace

std::vector<std::unique_ptr<HeldFolder>> ListAttemptFiles(
    const QStringList& folders,
    const std::function<void(const HeldFolder&, const QByteArray&)>& onFile) {
    std::vector<std::unique_ptr<HeldFolder>> held;
    QSet<QString> seen;
    for (const QString& folder : folders) {
        const QString canonical = QDir(folder).canonicalPath();
        if (canonical.isEmpty() || seen.contains(canonical)) continue;
        seen.insert(canonical);
        held.push_back(std::make_unique<HeldFolder>(
            HeldFolder{examforge::FolderHandle::Open(canonical), folder, canonical}));
        std::vector<QByteArray> names =
            held.back()->handle.Entries().value_or(std::vector<QByteArray>{});
        std::sort(names.begin(), names.end());
        for (const QByteArray& name : names) {
            if (IsAttemptFileName(name)) onFile(*held.back(), name);
        }
    }
    return held;
}

QString PathOf(const HeldFolder& folder, const QByteArray& name) {
    return QDir(folder.shown).filePath(VisibleName(name));
}

LineSource::LineSource(const examforge::FolderHandle& folder, const QByteArray& name) {
    examforge::OpenedEntry entry = folder.OpenForReading(name);
    if (!entry.file.isValid()) {
        reason_ = RefusalReason(entry.refusal);
        return;
    }
    file_ = std::move(entry.file);
    stamp_ = entry.stamp;
}

QString LineSource::Open() const {
    if (!reason_.isEmpty()) return reason_;
    if (stamp_ && stamp_->size > MaxFileBytes) return QStringLiteral("файл слишком велик");
    return {};
}

bool LineSource::Fill() {
    // What is left of a line goes to the front; the buffer grows only for a
    // line longer than it, and so takes the memory of the longest line.
    if (start_ > 0) {
        std::memmove(buffer_.data(), buffer_.constData() + start_, std::size_t(end_ - start_));
        end_ -= start_;
        start_ = 0;
    }
    const qsizetype block = buffer_.isEmpty() ? FirstBlock : ReadBlock;
    if (buffer_.size() - end_ < block) buffer_.resize(end_ + block);
    const qint64 length =
        examforge::ReadDescriptor(file_.get(), buffer_.data() + end_, buffer_.size() - end_);
    if (length < 0) reason_ = QStringLiteral("файл не читается");
    if (length <= 0) return false;
    end_ += qsizetype(length);
    return true;
}

bool LineSource::Next(QByteArrayView& line) {
    if (!reason_.isEmpty() || !file_.isValid()) return false;
    qsizetype searched = start_;
    for (;;) {
        const auto* lf =
            end_ > searched
                ? static_cast<const char*>(std::memchr(buffer_.constData() + searched, '\n',
                                                       std::size_t(end_ - searched)))
                : nullptr;
        const qsizetype at = lf ? lf - buffer_.constData() : end_;
        if (at - start_ > MaxLineBytes) {
            reason_ = QStringLiteral("строка %1 слишком длинна").arg(number_ + 1);
            return false;
        }
        if (lf) {
            line = QByteArrayView(buffer_.constData() + start_, at - start_);
            start_ = at + 1;
            ++number_;
            return true;
        }
        searched = end_ - start_;
        if (!Fill()) break;
    }
    if (reason_.isEmpty() && end_ > start_) torn_ = buffer_.mid(start_, end_ - start_);
    return false;
}

const Taker* Takers::Of(const AttemptHeader& header) {
    const Candidate& candidate = header.candidate;
    auto [place, added] =
        held_.try_emplace({header.testName, candidate.login, candidate.fullName, candidate.host,
                           header.schoolClass, header.gradedBy, header.mark});
    if (added) {
        place->second = {header.testName, candidate, header.schoolClass, header.gradedBy,
                         header.mark};
    }
    return &place->second;
}

HeaderReading ReadHeader(const HeldFolder& folder, const QByteArray& name, LineSource& lines,
                         SharedTexts& texts, Takers& takers) {
    const QString path = PathOf(folder, name);
    if (!name.isValidUtf8()) {
        // Its path could not be told to the teacher nor opened again by it.
        return {std::nullopt, ReadFailure{path, QStringLiteral("имя файла не в кодировке UTF-8")}};
    }
    QString reason = lines.Open();
    QByteArrayView line;
    AttemptHeader header;
    if (reason.isEmpty() && !lines.stamp()) reason = QStringLiteral("файл не читается");
    if (reason.isEmpty() && !lines.Next(line)) {
        if (lines.reason().isEmpty() && IsTornHeader(lines.torn())) return {};
        reason = lines.reason().isEmpty() ? QStringLiteral("это не файл попытки") : lines.reason();
    }
    if (reason.isEmpty()) {
        const LineFault fault = ReadHeaderLine(line, header, &texts);
        if (fault != LineFault::None) reason = FaultReason(fault, 1);
    }
    if (!reason.isEmpty()) return {std::nullopt, ReadFailure{path, reason}};
    return {Part{header.id, header.part, header.start, takers.Of(header), &folder, name,
                 lines.stamp()->identity},
            std::nullopt};
}

QString ReadBodyLines(LineSource& lines, Attempt& body, SharedTexts& texts) {
    QByteArrayView line;
    while (lines.Next(line)) {
        const LineFault fault = ReadBodyLine(line, body, &texts);
        if (fault != LineFault::None) return FaultReason(fault, lines.number());
    }
    return lines.reason();
}

bool ReadBodyAgain(const Part& part, Attempt& body, QString& reason, QString* owner,
                   SharedTexts& texts, examforge::FileOwners& owners) {
    LineSource lines(part.folder->handle, part.name);
    reason = lines.Open();
    if (reason.isEmpty() && (!lines.stamp() || lines.stamp()->identity != part.identity)) {
        reason = QStringLiteral("файл заменён другим во время чтения");
    }
    QByteArrayView header;
    if (reason.isEmpty()) lines.Next(header);  // read before
    if (reason.isEmpty()) reason = ReadBodyLines(lines, body, texts);
    if (owner && reason.isEmpty()) *owner = owners.Of(lines.descriptor());
    return reason.isEmpty();
}

void JoinGroups(std::vector<Part>& parts, const BodySource& bodies, const OnAttempt& onAttempt,
                const OnSkipped& onSkipped) {
    // Sorted by index, so that sorting moves no part: a hundred thousand of
    // them take room enough.
    std::vector<std::size_t> sorted(parts.size());
    std::iota(sorted.begin(), sorted.end(), std::size_t{0});
    std::stable_sort(sorted.begin(), sorted.end(), [&](std::size_t a, std::size_t b) {
        const Part& x = parts[a];
        const Part& y = parts[b];
        return x.id != y.id ? x.id < y.id : x.part < y.part;
    });
    // Each group as where it begins and ends in sorted.
    std::vector<std::pair<std::size_t, std::size_t>> groups;
    for (std::size_t at = 0; at < sorted.size();) {
        std::size_t end = at + 1;
        while (end < sorted.size() && parts[sorted[end]].id == parts[sorted[at]].id) ++end;
        groups.emplace_back(at, end);
        at = end;
    }
    std::stable_sort(groups.begin(), groups.end(), [&](const auto& a, const auto& b) {
        return parts[sorted[a.first]].start < parts[sorted[b.first]].start;
    });
    // The parts moved into the order they are given in, so that each group's
    // room goes as its attempt is given: the attempts' rows that the caller
    // keeps then grow into the room the parts leave.
    std::deque<Part> ordered;
    std::vector<std::uint32_t> sizes;
    sizes.reserve(groups.size());
    for (const auto& [begin, end] : groups) {
        for (std::size_t at = begin; at < end; ++at)
            ordered.push_back(std::move(parts[sorted[at]]));
        sizes.push_back(std::uint32_t(end - begin));
    }
    std::vector<std::size_t>().swap(sorted);
    std::vector<std::pair<std::size_t, std::size_t>>().swap(groups);
    std::vector<Part>().swap(parts);
    std::vector<const Part*> group;
    for (const std::uint32_t size : sizes) {
        group.clear();
        for (std::uint32_t at = 0; at < size; ++at) group.push_back(&ordered[at]);
        ReadGroup(group, bodies, onAttempt, onSkipped);
        for (std::uint32_t at = 0; at < size; ++at) ordered.pop_front();
    }
}

}  // namespace journal
