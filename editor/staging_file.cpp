#include "editor/staging_file.h"

#include <QByteArray>
#include <QDir>
#include <QFileInfo>
#include <QRandomGenerator>

#include "editor/staging_recovery.h"
#include "qtcommon/platform/disk_sync.h"
#include "testfile/line_io.h"

namespace examforge {

namespace {

const char* const ProgramFolderName = "ASD.txt";
// Fallback names are ASD-<8 hex digits>.txt; a few tries find a free one.
constexpr int FallbackNameTries = 16;

// Unbuffered, so that a line either reaches the file at once or its write
// fails at once; appending, so that a cut-back file is continued at its end.
constexpr QIODevice::OpenMode AppendMode =
    QIODevice::WriteOnly | QIODevice::Append | QIODevice::Unbuffered;

}  // namespace

StagingFile::~StagingFile() { Release(); }

bool StagingFile::inProgramFolder() const {
    return !path_.isEmpty() && path_ == QDir(places_.programFolder).filePath(ProgramFolderName);
}

bool StagingFile::Create() {
    if (!path_.isEmpty()) {
        if (Empty()) return true;
        Remove();
    }
    SetAsideAbandonedFallbackFiles(places_.fallbackFolder);
    return TakeProgramFolderFile() || TakeFallbackFile();
}

bool StagingFile::TakeProgramFolderFile() {
    if (places_.programFolder.isEmpty()) return false;
    const QString path = QDir(places_.programFolder).filePath(ProgramFolderName);
    std::unique_ptr<QLockFile> lock = TakeStagingLock(path);
    if (!lock) {
        // A folder where no lock can be made: its staging file may still hold
        // the lines of an editor that is gone.
        if (!QFileInfo(places_.programFolder).isWritable() ||
            !QFileInfo::exists(StagingLockPath(path))) {
            CopyAbandonedStagingFile(path, places_.fallbackFolder);
        }
        return false;
    }
    // The editor that held the lock is gone: its committed lines become a test.
    if (!SetAsideAbandonedStagingFile(path, places_.fallbackFolder)) return false;
    path_ = path;
    if (!OpenForAppending() || !Empty()) {
        Release();
        return false;
    }
    SyncFolder(places_.programFolder);
    lock_ = std::move(lock);
    return true;
}

bool StagingFile::TakeFallbackFile() {
    if (places_.fallbackFolder.isEmpty() || !QDir().mkpath(places_.fallbackFolder)) return false;
    const QDir folder(places_.fallbackFolder);
    for (int attempt = 0; attempt < FallbackNameTries; ++attempt) {
        const QString path = folder.filePath(
            QStringLiteral("ASD-%1.txt")
                .arg(QRandomGenerator::system()->generate(), 8, 16, QLatin1Char('0')));
        // The lock comes before the file, so that no other editor ever finds
        // the file without its lock and takes it for abandoned.
        std::unique_ptr<QLockFile> lock = TakeStagingLock(path);
        if (!lock) continue;
        file_.setFileName(path);
        if (!file_.open(AppendMode | QIODevice::NewOnly)) continue;
        SyncFolder(places_.fallbackFolder);
        path_ = path;
        committedSize_ = 0;
        lock_ = std::move(lock);
        return true;
    }
    return false;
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
    if (path_.isEmpty() && !Create()) return false;
    QByteArray bytes(storedLine.data(), static_cast<qsizetype>(storedLine.size()));
    bytes.append(testfile::LineBreak.data(), static_cast<qsizetype>(testfile::LineBreak.size()));
    if (AppendHere(bytes)) return true;
    // A program folder that has filled up or can no longer be written: the
    // lines go on in a file of this editor's own in the fallback folder.
    return inProgramFolder() && MoveToFallback(bytes);
}

bool StagingFile::AppendHere(const QByteArray& bytes) {
    if (!OpenForAppending() || !CutBackToCommitted()) return false;
    // The lines count as committed only once they are on the disk, so that
    // they survive a power cut as soon as the window is cleared.
    if (file_.write(bytes) == bytes.size() && SyncFile(file_.handle())) {
        committedSize_ += bytes.size();
        return true;
    }
    // A part of them may have reached the file; the next append tries to cut
    // it off again if this fails.
    CutBackToCommitted();
    return false;
}

bool StagingFile::MoveToFallback(const QByteArray& bytes) {
    const std::optional<std::string> committed = Content();
    if (!committed) return false;
    StagingFile moved(places_);
    if (!moved.TakeFallbackFile()) return false;
    if (!moved.AppendHere(QByteArray::fromStdString(*committed) + bytes)) {
        moved.Remove();
        return false;
    }
    // The old file goes only once the new one holds every line.
    Remove();
    moved.file_.close();
    path_ = moved.path_;
    committedSize_ = moved.committedSize_;
    lock_ = std::move(moved.lock_);
    return true;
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
