// Reading attempts back: one file, or every attempt of a test from the
// folders that hold them, with the parts of an attempt that went on in
// another folder joined into one.
#pragma once

#include <QString>
#include <QStringList>
#include <functional>
#include <string_view>

#include "journal/attempt.h"

namespace journal {

// The digest that matches a question across versions of a test: lower-case
// hex SHA-256 of its stored line (the scrambled bytes, without CR LF).
QByteArray LineDigest(std::string_view storedLine);

// The folders that hold the attempts of the test at testPath, in order: the
// one beside it ("Физика 9А.results"), then the one in the user's data folder.
QStringList ResultFolders(const QString& testPath);

// Calls onAttempt once for every attempt found in the folders (missing
// folders hold none), parts joined by id, and onSkipped for every file that
// is foreign, damaged, too large or of a later version. Files of one id are
// joined only as the journal writes parts: each part number once, under the
// same file name and header; a file repeated whole in another folder (a
// copy) is read once; any other files of one id are each an attempt of its
// own, whose sameIdFiles names the others. A torn last line is
// not a failure: it is ignored. Memory holds one attempt at a time, plus a
// small record of each file (its name, id, part and start). For a window
// that reads the same folders again and again, see AttemptFolderReader.
void ReadAttempts(const QStringList& folders, const std::function<void(const Attempt&)>& onAttempt,
                  const std::function<void(const ReadFailure&)>& onSkipped);

}  // namespace journal
