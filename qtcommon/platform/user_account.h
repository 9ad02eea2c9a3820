// Who runs the program, as the system's user database knows them.
#pragma once

#include <QString>

namespace examforge {

struct UserAccount {
    QString login;     // the login name
    QString fullName;  // the full name; empty where the database has none
};

// The account this process runs as: on Linux from the password database
// (the first field of its comment), on Windows from the account's display
// name (a domain's directory) or, for a local account, its full name.
UserAccount CurrentUserAccount();

}  // namespace examforge
