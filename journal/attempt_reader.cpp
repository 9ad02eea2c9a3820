#include "journal/attempt_reader.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <algorithm>
#include <map>
#include <optional>
#include <utility>
#include <vector>

#include "journal/attempt_lines.h"
#include "qtcommon/platform/file_owner.h"

namespace journal {

namespace {

// Far beyond any real attempt (a question line takes some 150 bytes), and
// small enough to hold one attempt in memory.
inline constexpr qint64 MaxFileBytes = qint64{64} << 20;
inline constexpr qint64 MaxLineBytes = qint64{64} << 10;

const QString AttemptFilePattern = QStringLiteral("*.jsonl");

// One file of an attempt, known by its header.
struct Part {
    AttemptHeader header;
    QString path;
};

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
    explicit LineSource(const QString& path) : file_(path) {}

    // Empty when the file opened and is not too large; else the reason.
    QString Open() {
        if (!file_.open(QIODevice::ReadOnly)) return QStringLiteral("файл не открывается");
        if (file_.size() > MaxFileBytes) return QStringLiteral("файл слишком велик");
        return {};
    }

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

std::optional<Part> ReadHeader(const QString& path,
                               const std::function<void(const ReadFailure&)>& onSkipped) {
    LineSource lines(path);
    QString reason = lines.Open();
    QByteArray line;
    Part part{{}, path};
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

// The questions and the ending of one file; false with the reason when it
// is damaged.
bool ReadBody(const QString& path, Attempt& body, QString& reason) {
    LineSource lines(path);
    reason = lines.Open();
    QByteArray line;
    if (reason.isEmpty()) lines.Next(line);  // the header, read before
    while (reason.isEmpty() && lines.Next(line)) {
        const LineFault fault = ReadBodyLine(line, body);
        if (fault != LineFault::None) reason = FaultReason(fault, lines.number());
    }
    if (reason.isEmpty()) reason = lines.reason();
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
            return ReadBody(earlier->path, a, reason) && ReadBody(part.path, b, reason) &&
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
    return attempt;
}

// Reads the part into the attempt; false, with the file named, when it is
// damaged.
bool AddPart(Attempt& attempt, const Part& part,
             const std::function<void(const ReadFailure&)>& onSkipped) {
    Attempt body;
    QString reason;
    if (!ReadBody(part.path, body, reason)) {
        onSkipped({part.path, reason});
        return false;
    }
    Join(attempt, std::move(body));
    attempt.files.append(part.path);
    attempt.fileOwners.append(examforge::FileOwner(part.path));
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
    for (const QString& folder : folders) {
        const QDir dir(folder);
        const QString canonical = dir.canonicalPath();
        if (canonical.isEmpty() || seenFolders.contains(canonical)) continue;
        seenFolders.insert(canonical);
        // The runner never writes a link; in a drop box, where anyone may
        // add an entry, a link could lead the reader to any file.
        const QStringList names =
            dir.entryList({AttemptFilePattern}, QDir::Files | QDir::NoSymLinks, QDir::Name);
        for (const QString& name : names) {
            if (auto part = ReadHeader(dir.filePath(name), onSkipped)) {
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
