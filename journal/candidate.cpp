#include "journal/candidate.h"

#include <pwd.h>
#include <unistd.h>

#include <QSysInfo>

namespace journal {

Candidate CurrentCandidate() {
    Candidate candidate;
    candidate.host = QSysInfo::machineHostName();
    if (const passwd* user = ::getpwuid(::geteuid())) {
        candidate.login = QString::fromLocal8Bit(user->pw_name);
        // The comment field holds the full name, then office and phones,
        // separated by commas.
        if (user->pw_gecos != nullptr) {
            candidate.fullName = QString::fromLocal8Bit(user->pw_gecos).section(u',', 0, 0);
        }
    }
    return candidate;
}

}  // namespace journal
