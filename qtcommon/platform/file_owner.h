// Who owns a file, by name or by an open descriptor.
#pragma once

#include <QString>
#include <map>

namespace examforge {

// The login of the file's owner; empty where it cannot be told.
QString FileOwner(const QString& path);

// The login of the owner of the file open as the C runtime descriptor fd:
// the file read, even if its name has been given to another meanwhile.
QString FileOwnerOf(int fd);

// The owners of many files, each owner's login looked up once, as a folder
// of attempts holds thousands of files of a few owners.
class FileOwners {
  public:
    // As FileOwnerOf.
    QString Of(int fd);

  private:
#ifndef _WIN32
    std::map<unsigned, QString> logins_;  // by user id
#endif
};

}  // namespace examforge
