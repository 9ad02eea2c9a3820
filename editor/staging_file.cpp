#include "editor/staging_file.h"

#include <QByteArray>
#include <QDir>
#include <QTemporaryFile>

#include "testfile/line_io.h"

namespace examforge {

namespace {

const char* const ProgramFolderName = "ASD.txt";
const char* const LockSuffix = ".lock";
const char* const FallbackNameTemplate = "ASD-XXXXXX.txt";

// Unbuffered, so that a line either reaches the file at once or its write
// fails at once; appending, so that a cut-back file is continued at its end.
constexpr QIODevice::OpenMode AppendMode =
    QIODevice::WriteOnly | QIODevice::Append | QIODevice::Unbuffered;

}  // namespace

StagingFile::~StagingFile() { Release(); }

bool StagingFile::Create(const StagingPlaces& places) {
    if (!path_.isEmpty()) {
        if (Empty()) return true;
        Remove();
    }
    places_ = places;
    return TakeProgramFolderFile() || TakeFallbackFile();
}

bool StagingFile::TakeProgramFolderFile() {
    if (places_.programFolder.isEmpty()) return false;
    const QString path = QDir(places_.programFolder).filePath(ProgramFolderName);
    auto lock = std::make_unique<QLockFile>(path + LockSuffix);
    // The lock counts as stale only when the editor that took it is gone, never
    // merely because it is old: an editor may run for hours.
    lock->setStaleLockTime(0);
    if (!lock->tryLock(0)) return false;
    path_ = path;
    if (!OpenForAppending() || !Empty()) {
        Release();
        return false;
    }
    lock_ = std::move(lock);
    return true;
}

bool StagingFile::TakeFallbackFile() {
    if (places_.fallbackFolder.isEmpty() || !QDir().mkpath(places_.fallbackFolder)) return false;
    // The name is made unique when the file is created, so no other editor can
    // take it and no lock is needed.
    QTemporaryFile unique(QDir(places_.fallbackFolder).filePath(FallbackNameTemplate));
    unique.setAutoRemove(false);
    if (!unique.open()) return false;
    path_ = unique.fileName();
    unique.close();
    if (!OpenForAppending()) {
        QFile::remove(path_);
        Release();
        return false;
    }
    committedSize_ = 0;
    return true;
}

bool StagingFile::OpenForAppending() {
    if (file_.isOpen()) return true;
    file_.setFileName(path_);
    return file_.open(AppendMode);
}

bool StagingFile::CutBackToCommitted() {
    if (file_.size() > committedSize_) return file_.resize(committedSize_);
    return true;
}

bool StagingFile::Append(std::string_view storedLine) {
    if (path_.isEmpty() && !Create(places_)) return false;
    if (!OpenForAppending() || !CutBackToCommitted()) return false;
    QByteArray bytes(storedLine.data(), static_cast<qsizetype>(storedLine.size()));
    bytes.append(testfile::LineBreak.data(), static_cast<qsizetype>(testfile::LineBreak.size()));
    if (file_.write(bytes) == bytes.size()) {
        committedSize_ += bytes.size();
        return true;
    }
    // A part of the line may have reached the file; the next append tries to
    // cut it off again if this fails.
    CutBackToCommitted();
    return false;
}

std::optional<std::string> StagingFile::Content() const {
    if (path_.isEmpty()) return std::string();
    QFile reader(path_);
    if (!reader.open(QIODevice::ReadOnly)) return std::nullopt;
    const QByteArray bytes = reader.read(committedSize_);
    if (bytes.size() != committedSize_) return std::nullopt;
    return bytes.toStdString();
}

bool StagingFile::Empty() {
    if (!OpenForAppending() || !file_.resize(0)) return false;
    committedSize_ = 0;
    return true;
}

void StagingFile::Remove() {
    file_.close();
    if (!path_.isEmpty()) QFile::remove(path_);
    Release();
}

void StagingFile::Release() {
    file_.close();
    path_.clear();
    committedSize_ = 0;
    lock_.reset();
}

}  // namespace examforge
