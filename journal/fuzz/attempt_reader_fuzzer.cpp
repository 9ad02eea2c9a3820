// Any bytes as the files of one attempt in its two folders, read back: the
// first byte says where the rest is cut into the file beside the test and the
// one in the user's data folder. Beyond crashes and sanitizer reports, it
// checks that each attempt read holds an id, its files with their owners and
// its questions in the order of their lines, that every file is either
// read or skipped with a reason, never both twice, and that the incremental
// reader gives the same, read once and again with nothing parsed.
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstdint>
#include <memory>
#include <vector>

#include "fuzzing/session_fuzzing.h"
#include "journal/attempt_folder_reader.h"
#include "journal/attempt_reader.h"

namespace {

using fuzzing::Require;

struct Place {
    std::unique_ptr<QTemporaryDir> folder;
    QStringList folders;
    QStringList files;
};

Place& ThePlace() {
    static Place place;
    return place;
}

// What a reading gave, in order, for two readings to be compared.
struct Given {
    std::vector<journal::Attempt> attempts;
    std::vector<journal::ReadFailure> failures;

    bool operator==(const Given& other) const {
        if (attempts.size() != other.attempts.size() || failures.size() != other.failures.size())
            return false;
        for (std::size_t k = 0; k < attempts.size(); ++k) {
            const journal::Attempt& a = attempts[k];
            const journal::Attempt& b = other.attempts[k];
            if (a.id != b.id || a.files != b.files || a.fileOwners != b.fileOwners ||
                a.questions != b.questions || a.ending != b.ending || a.share != b.share ||
                a.sameIdFiles != b.sameIdFiles)
                return false;
        }
        for (std::size_t k = 0; k < failures.size(); ++k) {
            if (failures[k].file != other.failures[k].file ||
                failures[k].reason != other.failures[k].reason)
                return false;
        }
        return true;
    }
};

Given ReadWith(journal::AttemptFolderReader& reader) {
    Given given;
    reader.Read([&](const journal::Attempt& attempt) { given.attempts.push_back(attempt); },
                [&](const journal::ReadFailure& failure) { given.failures.push_back(failure); });
    return given;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    static QCoreApplication app(*argc, *argv);
    Place& place = ThePlace();
    place.folder = fuzzing::ScratchFolder(QStringLiteral("attempt_reader_fuzzer"));
    for (const QString& name : {QStringLiteral("beside"), QStringLiteral("data")}) {
        const QString folder = place.folder->filePath(name);
        Require(QDir().mkpath(folder));
        place.folders.append(folder);
        place.files.append(QDir(folder).filePath(QStringLiteral("a.jsonl")));
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const Place& place = ThePlace();
    const std::size_t rest = size == 0 ? 0 : size - 1;
    const std::size_t cut = size == 0 ? 0 : rest * data[0] / 255;
    const std::uint8_t* bytes = size == 0 ? data : data + 1;
    fuzzing::WriteInput(place.files[0], bytes, cut);
    fuzzing::WriteInput(place.files[1], bytes + cut, rest - cut);

    int mentions = 0;
    Given once;
    journal::ReadAttempts(
        place.folders,
        [&](const journal::Attempt& attempt) {
            once.attempts.push_back(attempt);
            Require(!attempt.id.isEmpty());
            Require(!attempt.files.isEmpty() && attempt.files.size() <= 2);
            Require(attempt.fileOwners.size() == attempt.files.size());
            for (const QString& file : attempt.files) Require(place.files.contains(file));
            for (std::size_t k = 1; k < attempt.questions.size(); ++k) {
                Require(attempt.questions[k - 1].line < attempt.questions[k].line);
            }
            for (const journal::GradedQuestion& question : attempt.questions) {
                Require(question.line >= 1 && question.digest.size() == 64);
                Require(question.key.size() <= 4 && question.marks.size() <= 4);
            }
            if (attempt.ending == journal::AttemptEnding::Finished) {
                Require(attempt.right >= 0 && attempt.wrong >= 0);
            }
            mentions += static_cast<int>(attempt.files.size());
        },
        [&](const journal::ReadFailure& failure) {
            once.failures.push_back(failure);
            Require(place.files.contains(failure.file) && !failure.reason.isEmpty());
            ++mentions;
        });
    Require(mentions <= 2);

    journal::AttemptFolderReader reader(place.folders);
    Require(ReadWith(reader) == once);
    Require(ReadWith(reader) == once && reader.filesParsed() == 0);
    return 0;
}
