// What the one-shot reader (ReadAttempts) and the incremental one
// (AttemptFolderReader) share: the folders listed through their handles, an
// attempt file's lines read through its descriptor, its header and its body,
// and the joining of the files of one id into attempts.
#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <tuple>
#include <vector>

#include "journal/attempt.h"
#include "journal/attempt_lines.h"
#include "qtcommon/platform/file_owner.h"
#include "qtcommon/platform/folder_handle.h"

namespace journal {

class SharedTexts;

using OnAttempt = std::function<void(const Attempt&)>;
using OnSkipped = std::function<void(const ReadFailure&)>;

// A results folder held open while its files are read, so that what is read
// of them is what its listing named, whatever its path comes to lead to
// meanwhile; named in messages as it was given.
struct HeldFolder {
    examforge::FolderHandle handle;
    QString shown;
    QString canonical;
};

// Opens each folder once (a folder named through links is read where they
// lead now) and gives the names of its attempt files, sorted; a folder that
// cannot be listed (a drop box, to a candidate) gives none.
std::vector<std::unique_ptr<HeldFolder>> ListAttemptFiles(
    const QStringList& folders,
    const std::function<void(const HeldFolder&, const QByteArray&)>& onFile);

// The test's name and the candidate of a header: the same in many files.
struct Taker {
    QString testName;
    Candidate candidate;
    QString schoolClass;  // of the teacher's server's attempts only
    QString gradedBy;
    QString mark;
};

// Each taker held once, where it stays while the holder lives: two files of
// one taker point to the same.
class Takers {
  public:
    const Taker* Of(const AttemptHeader& header);

  private:
    std::map<std::tuple<QString, QString, QString, QString, QString, QString, QString>, Taker>
        held_;
};

// One file of an attempt, known by its header, in little room: a hundred
// thousand of them are held while their attempts are joined.
struct Part {
    QString id;
    int part = 1;
    QDateTime start;
    const Taker* taker = nullptr;
    const HeldFolder* folder = nullptr;
    QByteArray name;
    examforge::FileIdentity identity;
};

// The path of the entry name of the folder, for messages: bytes that are not
// UTF-8 shown as \xFF.
QString PathOf(const HeldFolder& folder, const QByteArray& name);

// Gives the whole lines of an attempt file, without their LF; a last line
// that no LF ends was torn by a crash and is not given.
class LineSource {
  public:
    // The entry of the folder, opened without following a link and only if
    // it is a regular file: a FIFO would hang the reader, a link would lead
    // it to any file.
    LineSource(const examforge::FolderHandle& folder, const QByteArray& name);

    // Empty when the file opened and is not too large; else the reason.
    QString Open() const;
    // The file opened; nothing when it is not known.
    const std::optional<examforge::FileStamp>& stamp() const { return stamp_; }
    // The open descriptor, -1 when it did not open.
    int descriptor() const { return file_.get(); }

    // False at the end, at a torn line or on a failure, which reason() tells;
    // torn() then gives what there is of a torn line. A line stays valid
    // until the next call.
    bool Next(QByteArrayView& line);

    qint64 number() const { return number_; }
    const QString& reason() const { return reason_; }
    const QByteArray& torn() const { return torn_; }

  private:
    bool Fill();

    examforge::FileDescriptor file_;
    std::optional<examforge::FileStamp> stamp_;
    QByteArray buffer_;
    qsizetype start_ = 0;  // of the lines not yet given
    qsizetype end_ = 0;    // of the bytes read
    qint64 number_ = 0;
    QString reason_;
    QByteArray torn_;
};

// What reading the header of a file came to: a part, nothing for a file cut
// off before its header was whole, or a failure.
struct HeaderReading {
    std::optional<Part> part;
    std::optional<ReadFailure> failure;
};

// Reads the header from lines, opened on the entry name of the folder.
HeaderReading ReadHeader(const HeldFolder& folder, const QByteArray& name, LineSource& lines,
                         SharedTexts& texts, Takers& takers);

// Reads the questions and the ending that follow the header into body; the
// reason, empty when the file is whole.
QString ReadBodyLines(LineSource& lines, Attempt& body, SharedTexts& texts);

// Reads the part's file again, by its name in its folder, where it must
// still be the file whose header was read, into body, with its owner when
// asked; false with the reason when it cannot.
bool ReadBodyAgain(const Part& part, Attempt& body, QString& reason, QString* owner,
                   SharedTexts& texts, examforge::FileOwners& owners);

// The body of a part, with its owner when asked; false with the reason when
// it is damaged or no longer the file whose header was read.
using BodySource =
    std::function<bool(const Part& part, Attempt& body, QString& reason, QString* owner)>;

// The parts grouped by id, each group one attempt when its files are the
// parts of one as the journal writes them, else each file an attempt of its
// own; the attempts in the order they started. Each part is let go once its
// attempt is given, and `parts` is left empty.
void JoinGroups(std::vector<Part>& parts, const BodySource& bodies, const OnAttempt& onAttempt,
                const OnSkipped& onSkipped);

}  // namespace journal
