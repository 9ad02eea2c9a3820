// Reading the attempts of a test again and again, as a window that shows
// them live does: each read parses only the files that are new or changed
// since the last one, by their identity, size and time of change, and
// forgets those that are gone.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "journal/attempt.h"
#include "journal/attempt_reader.h"
#include "qtcommon/platform/file_owner.h"

namespace journal {

struct HeldFolder;
class LineSource;
class PackedDigests;
class SharedTexts;
class Takers;

class AttemptFolderReader {
  public:
    // What the bodies it holds may have taken on the disk at most: a file
    // past that is read from the disk again at each read, as ReadAttempts
    // reads, so that a folder of huge files cannot fill the memory.
    static constexpr qint64 DefaultHeldBytes = qint64{64} << 20;

    // The folders as ReadAttempts takes them (ResultFolders gives them).
    explicit AttemptFolderReader(QStringList folders, qint64 heldBytes = DefaultHeldBytes);
    ~AttemptFolderReader();
    AttemptFolderReader(const AttemptFolderReader&) = delete;
    AttemptFolderReader& operator=(const AttemptFolderReader&) = delete;

    // Calls onAttempt for every attempt in the folders now and onSkipped for
    // every file refused, as ReadAttempts does, with the same joins and the
    // same reasons; each file is parsed only when it is new or has changed.
    // The files are held between reads, packed in a few bytes a question,
    // those of heldBytes on the disk at most.
    void Read(const std::function<void(const Attempt&)>& onAttempt,
              const std::function<void(const ReadFailure&)>& onSkipped);

    // The files whose lines the last read parsed.
    int filesParsed() const { return filesParsed_; }
    // The distinct digests of questions that the files held keep: what is
    // gone or changed holds none.
    std::size_t digestsHeld() const;

    struct File;

  private:
    struct Owners;

    // Lets go of what the file held.
    void Forget(File& file);
    // Reads the file whose lines are opened, a name of the folder, into `file`.
    void ReadAgain(File& file, const HeldFolder& folder, const QByteArray& name, LineSource& lines,
                   examforge::FileOwners& owners);

    QStringList folders_;
    // By canonical folder, sorted by entry name as the folder lists them.
    std::map<QString, std::vector<File>> files_;
    std::unique_ptr<PackedDigests> digests_;
    std::unique_ptr<SharedTexts> texts_;
    std::unique_ptr<Takers> takers_;  // of the files read, kept with the reader
    std::unique_ptr<Owners> owners_;  // likewise
    qint64 mostHeldBytes_;
    qint64 heldBytes_ = 0;  // the sizes of the files whose bodies are held
    int filesParsed_ = 0;
};

}  // namespace journal
