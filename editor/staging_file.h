// The staging file: the stored lines of the questions committed so far, one a
// line, each ended by CR LF. It holds every committed line and never a part of
// one, so that its content can be published at any time.
#pragma once

#include <QFile>
#include <QLockFile>
#include <QString>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "editor/staging_places.h"

namespace examforge {

class StagingFile {
  public:
    explicit StagingFile(StagingPlaces places) : places_(std::move(places)) {}
    // Closes the file and releases its lock; the file itself stays.
    ~StagingFile();
    StagingFile(const StagingFile&) = delete;
    StagingFile& operator=(const StagingFile&) = delete;

    // Takes a staging file and leaves it empty and open for appending:
    // ASD.txt in the program's folder while no other running editor holds it
    // and it can be written, otherwise a file of this editor's own with a
    // distinct name in the fallback folder. Both are locked while taken.
    // Staging files of editors that are gone are kept as recovered tests
    // first (staging_recovery.h). A file already taken is emptied.
    // False when neither place can be written; Append tries again later.
    bool Create();

    // Appends one stored line and its CR LF and syncs it to the disk, taking
    // the file first where none is taken yet. On failure the
    // file is cut back to the lines it held before. When ASD.txt of the
    // program's folder fails (that folder filled up), every line moves to a
    // file of this editor's own in the fallback folder, the line with them.
    bool Append(std::string_view storedLine);

    // Every committed line, each with its CR LF; nothing when it cannot be read.
    std::optional<std::string> Content() const;

    // Drops every line.
    bool Empty();

    // Closes and deletes the file and releases its lock.
    void Remove();

    QString path() const { return path_; }

  private:
    bool TakeProgramFolderFile();
    bool TakeFallbackFile();
    bool OpenForAppending();
    bool AppendHere(const QByteArray& bytes);
    bool MoveToFallback(const QByteArray& bytes);
    bool CutBackToCommitted();
    void Release();
    // Whether the file is ASD.txt of the program's folder, not a fallback file.
    bool inProgramFolder() const;

    StagingPlaces places_;
    QString path_;
    QFile file_;
    std::unique_ptr<QLockFile> lock_;
    // Bytes of whole committed lines; anything beyond them is a failed write.
    qint64 committedSize_ = 0;
};

}  // namespace examforge
