// An attempt file as the incremental reader keeps it between reads, in a few
// bytes: the id, part and start of its header, and its body with one byte a
// question where the question follows the one before it in the test, as
// nearly all do. What it gives back is what was packed, field for field.
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QDateTime>
#include <QHash>
#include <QString>
#include <cstdint>
#include <vector>

#include "journal/attempt.h"

namespace journal {

class SharedTexts;

// A time in a few bytes, as a QDateTime of an ISO text holds it: its
// instant, and whether the text said it local, UTC or at an offset, so that
// the same QDateTime is made of it again (without the room one at an offset
// takes of the heap).
struct PackedTime {
    enum Kind : std::uint8_t { Invalid, Local, Utc, Offset };
    std::int64_t msecs = 0;
    std::int32_t offset = 0;  // in seconds, of Offset
    Kind kind = Invalid;

    static PackedTime Of(const QDateTime& time);
    QDateTime time() const;
    // By their instants, as QDateTime's, an invalid one first.
    bool operator<(const PackedTime& other) const {
        return kind == Invalid ? other.kind != Invalid
                               : other.kind != Invalid && msecs < other.msecs;
    }
};

// The digests of the questions packed, each held once with the key it first
// came with and the digest that followed it, and let go with the last file
// that holds it.
class PackedDigests {
  public:
    // The digest's number, held once more: the key it is new with is
    // remembered, and it becomes the one that follows `previous` (-1: the
    // first of a file) where none held does.
    std::uint32_t Hold(const QByteArray& digest, unsigned key, std::int64_t previous);
    void Release(std::uint32_t number);

    const QByteArray& digest(std::uint32_t number) const { return entries_[number].digest; }
    unsigned key(std::uint32_t number) const { return entries_[number].key; }
    // The digest held that follows `previous` (-1: the first of a file), or -1:
    // it stays the same while any file packed after it is held.
    std::int64_t next(std::int64_t previous) const;
    // How many are held.
    std::size_t held() const { return std::size_t(index_.size()); }

  private:
    struct Entry {
        QByteArray digest;
        std::uint32_t holders = 0;
        std::uint8_t key = 0;
        std::int64_t next = -1;
    };
    std::int64_t& nextOf(std::int64_t previous) {
        return previous < 0 ? first_ : entries_[std::size_t(previous)].next;
    }

    std::vector<Entry> entries_;
    std::vector<std::uint32_t> free_;
    QHash<QByteArray, std::uint32_t> index_;
    std::int64_t first_ = -1;
};

// The header's fields that tell a part from another: id, part and start.
struct PackedHeader {
    QString id;
    int part = 1;
    QDateTime start;
};

// Appends the header's fields to bytes.
void PackHeader(const PackedHeader& header, QByteArray& bytes);
// Reads them back from bytes at `at`, which it moves past them.
PackedHeader UnpackHeader(QByteArrayView bytes, qsizetype& at);

// Appends the body (the questions and the ending of one file) to bytes,
// holding the digests of its questions.
void PackBody(const Attempt& body, PackedDigests& digests, QByteArray& bytes);
// Reads the body back from bytes at `at` into the attempt's questions and
// ending; the share's text through texts.
void UnpackBody(QByteArrayView bytes, qsizetype at, const PackedDigests& digests,
                SharedTexts& texts, Attempt& body);
// Lets go of the digests a body packed at `at` holds.
void ReleaseBody(QByteArrayView bytes, qsizetype at, PackedDigests& digests);

}  // namespace journal
