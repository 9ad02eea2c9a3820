/*
 * Packs the header and the body of an attempt file into a byte string and reads them back. Numbers
 * are written in as few bytes as they need, and digests are replaced by their numbers in a
 * PackedDigests table shared by the packed bodies. PackBody and WalkQuestions keep the same
 * running line and digest number, so a question that goes as expected needs no more than its one
 * byte. A body must be unpacked with the table it was packed with, and before ReleaseBody lets its
 * digests go. The readers rely on the bytes being exactly what the packing functions wrote.
 */
#include "journal/packed_attempt.h"

#include "journal/attempt_lines.h"
#include "journal/shared_texts.h"

namespace journal {

namespace {

// A question's byte: its marks in the low four bits, whether it was right,
// and whether it follows the one before it (the next line, the digest that
// followed the one before, with that digest's key); a question that does not
// is followed by its line's step, its digest's number and its key. An end
// byte ends the body.
constexpr std::uint8_t MarksBits = 0x0F;
constexpr std::uint8_t RightBit = 0x10;
// Apart from the bits of a question, so the walk can stop at the first byte that has it and no
// count of questions is stored.
constexpr std::uint8_t EndBit = 0x40;
constexpr std::uint8_t FollowsBit = 0x80;

// Seven bits a byte, lowest first, the top bit set while more follow: 300 becomes 0xAC 0x02.
void PutNumber(std::uint64_t number, QByteArray& bytes) {
    while (number >= 0x80) {
        bytes.append(char(number | 0x80));
        number >>= 7;
    }
    bytes.append(char(number));
}

std::uint64_t TakeNumber(QByteArrayView bytes, qsizetype& at) {
    std::uint64_t number = 0;
    // Stops after ten bytes, enough for 64 bits, or at the end of the input.
    for (int shift = 0; at < bytes.size() && shift < 64; shift += 7) {
        const auto byte = std::uint8_t(bytes[at++]);
        number |= std::uint64_t(byte & 0x7F) << shift;
        if (!(byte & 0x80)) break;
    }
    return number;
}

// Signed numbers zigzagged, so that small ones below zero take few bytes.
void PutSigned(std::int64_t number, QByteArray& bytes) {
    // The shift by 63 gives all ones for a negative number and zero otherwise: 1 becomes 2, -1
    // becomes 1 and -2 becomes 3.
    PutNumber((std::uint64_t(number) << 1) ^ std::uint64_t(number >> 63), bytes);
}

std::int64_t TakeSigned(QByteArrayView bytes, qsizetype& at) {
    const std::uint64_t number = TakeNumber(bytes, at);
    return std::int64_t(number >> 1) ^ -std::int64_t(number & 1);
}

void PutText(const QString& text, QByteArray& bytes) {
    const QByteArray utf8 = text.toUtf8();
    PutNumber(std::uint64_t(utf8.size()), bytes);
    bytes.append(utf8);
}

// Gives a view into the packed bytes, not a copy, so it lasts only as long as they do.
QByteArrayView TakeBytes(QByteArrayView bytes, qsizetype& at) {
    const auto size = qsizetype(TakeNumber(bytes, at));
    const QByteArrayView text = bytes.sliced(at, size);
    at += size;
    return text;
}

void PutTime(const QDateTime& time, QByteArray& bytes) {
    const PackedTime packed = PackedTime::Of(time);
    bytes.append(char(packed.kind));
    // Written for an invalid time as well, as a zero, so TakeTime can read it whatever the kind.
    PutSigned(packed.msecs, bytes);
    if (packed.kind == PackedTime::Offset) PutSigned(packed.offset, bytes);
}

QDateTime TakeTime(QByteArrayView bytes, qsizetype& at) {
    PackedTime packed;
    packed.kind = PackedTime::Kind(bytes[at++]);
    packed.msecs = TakeSigned(bytes, at);
    if (packed.kind == PackedTime::Offset) packed.offset = std::int32_t(TakeSigned(bytes, at));
    return packed.time();
}

// Walks the questions of a body packed at `at`, giving each one's digest
// number and its byte; leaves `at` at the end byte.
template <typename Visit>
void WalkQuestions(QByteArrayView bytes, qsizetype& at, const PackedDigests& digests, Visit visit) {
    std::int64_t line = 0;
    std::int64_t number = -1;
    while (!(std::uint8_t(bytes[at]) & EndBit)) {
        const auto byte = std::uint8_t(bytes[at++]);
        unsigned key = 0;
        if (byte & FollowsBit) {
            ++line;
            // Must give the same number as when the body was packed. It does, because the body
            // holds that digest and a link to a held digest is not replaced.
            number = digests.next(number);
            key = digests.key(std::uint32_t(number));
        } else {
            line += std::int64_t(TakeNumber(bytes, at));
            number = std::int64_t(TakeNumber(bytes, at));
            // Stored with the question because its key may differ from the one the table remembers
            // for the digest.
            key = std::uint8_t(bytes[at++]);
        }
        visit(line, std::uint32_t(number), key, byte);
    }
}

}  // namespace

PackedTime PackedTime::Of(const QDateTime& time) {
    if (!time.isValid()) return {};
    // A valid time that is neither UTC nor at a fixed offset is kept as Local.
    const Kind kind = time.timeSpec() == Qt::UTC             ? Utc
                      : time.timeSpec() == Qt::OffsetFromUTC ? Offset
                                                             : Local;
    return {time.toMSecsSinceEpoch(), kind == Offset ? std::int32_t(time.offsetFromUtc()) : 0,
            kind};
}

QDateTime PackedTime::time() const {
    switch (kind) {
        case Utc:
            return QDateTime::fromMSecsSinceEpoch(msecs, Qt::UTC);
        case Offset:
            return QDateTime::fromMSecsSinceEpoch(msecs, Qt::OffsetFromUTC, offset);
        case Local:
            return QDateTime::fromMSecsSinceEpoch(msecs, Qt::LocalTime);
        case Invalid:
            break;
    }
    return {};
}

// previous must be -1 or a number still held. Each call adds one holder, even for a digest
// repeated within a file, and needs its own Release.
std::uint32_t PackedDigests::Hold(const QByteArray& digest, unsigned key, std::int64_t previous) {
    auto found = index_.constFind(digest);
    std::uint32_t number = 0;
    if (found != index_.constEnd()) {
        number = *found;
    } else {
        if (free_.empty()) {
            number = std::uint32_t(entries_.size());
            entries_.emplace_back();
        } else {
            number = free_.back();
            free_.pop_back();
        }
        entries_[number] = {digest, 0, std::uint8_t(key), -1};
        index_.insert(digest, number);
    }
    ++entries_[number].holders;
    // Set only where no held digest follows yet. If one file went from digest 0 to 1, a later one
    // going from 0 to 2 leaves the link at 1 and writes its question in full.
    if (next(previous) < 0) nextOf(previous) = number;
    return number;
}

void PackedDigests::Release(std::uint32_t number) {
    Entry& entry = entries_[number];
    if (--entry.holders > 0) return;
    // Before the entry is cleared, since its digest is the key to remove.
    index_.remove(entry.digest);
    entry = {};
    // Links to this number may remain in other entries. next() ignores them while the slot is
    // empty, and once it is reused PackBody compares numbers before it relies on one.
    free_.push_back(number);
}

std::int64_t PackedDigests::next(std::int64_t previous) const {
    const std::int64_t number = previous < 0 ? first_ : entries_[std::size_t(previous)].next;
    // One let go is no longer the one that follows.
    return number >= 0 && entries_[std::size_t(number)].holders > 0 ? number : -1;
}

void PackHeader(const PackedHeader& header, QByteArray& bytes) {
    PutText(header.id, bytes);
    PutNumber(std::uint64_t(header.part), bytes);
    PutTime(header.start, bytes);
}

PackedHeader UnpackHeader(QByteArrayView bytes, qsizetype& at) {
    PackedHeader header;
    header.id = QString::fromUtf8(TakeBytes(bytes, at));
    header.part = int(TakeNumber(bytes, at));
    header.start = TakeTime(bytes, at);
    return header;
}

void PackBody(const Attempt& body, PackedDigests& digests, QByteArray& bytes) {
    std::int64_t line = 0;
    std::int64_t number = -1;
    for (const GradedQuestion& question : body.questions) {
        const unsigned key = AnswerMask(question.key);
        // Held before the test below, because Hold may itself make this digest the one that
        // follows. That way even the first file of a test gets one byte a question.
        const std::uint32_t held = digests.Hold(question.digest, key, number);
        auto byte = std::uint8_t(AnswerMask(question.marks) | (question.right ? RightBit : 0));
        if (question.line == line + 1 && digests.next(number) == std::int64_t(held) &&
            digests.key(held) == key) {
            bytes.append(char(byte | FollowsBit));
        } else {
            bytes.append(char(byte));
            PutNumber(std::uint64_t(question.line - line), bytes);
            PutNumber(held, bytes);
            bytes.append(char(key));
        }
        line = question.line;
        number = held;
    }
    bytes.append(char(EndBit | std::uint8_t(body.ending)));
    // The counts and the share are kept for a finished attempt only; an open one has no end time
    // either.
    if (body.ending == AttemptEnding::Finished) {
        PutNumber(std::uint64_t(body.right), bytes);
        PutNumber(std::uint64_t(body.wrong), bytes);
        PutText(body.share, bytes);
    }
    if (body.ending != AttemptEnding::Open) PutTime(body.end, bytes);
}

void UnpackBody(QByteArrayView bytes, qsizetype at, const PackedDigests& digests,
                SharedTexts& texts, Attempt& body) {
    WalkQuestions(
        bytes, at, digests,
        [&](std::int64_t line, std::uint32_t number, unsigned key, std::uint8_t byte) {
            // Added after the questions the attempt already has, while the ending below replaces
            // its own.
            body.questions.push_back({line, digests.digest(number), AnswerDigitsText(key),
                                      AnswerDigitsText(byte & MarksBits), (byte & RightBit) != 0});
        });
    body.ending = AttemptEnding(std::uint8_t(bytes[at++]) & ~EndBit);
    if (body.ending == AttemptEnding::Finished) {
        body.right = std::int64_t(TakeNumber(bytes, at));
        body.wrong = std::int64_t(TakeNumber(bytes, at));
        const QByteArrayView share = TakeBytes(bytes, at);
        body.share = texts.Text(std::string_view(share.data(), std::size_t(share.size())));
    }
    if (body.ending != AttemptEnding::Open) body.end = TakeTime(bytes, at);
}

void ReleaseBody(QByteArrayView bytes, qsizetype at, PackedDigests& digests) {
    // A digest the body holds twice is listed twice, to match its two calls of Hold.
    std::vector<std::uint32_t> held;
    WalkQuestions(bytes, at, digests,
                  [&](std::int64_t, std::uint32_t number, unsigned, std::uint8_t) {
                      held.push_back(number);
                  });
    // After the walk, which needs each one that follows.
    for (const std::uint32_t number : held) digests.Release(number);
}

}  // namespace journal
