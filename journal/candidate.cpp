#include "journal/candidate.h"

#include <QSysInfo>

#include "qtcommon/platform/user_account.h"

namespace journal {

Candidate CurrentCandidate() {
    const examforge::UserAccount account = examforge::CurrentUserAccount();
    Candidate candidate;
    candidate.login = account.login;
    candidate.fullName = account.fullName;
    candidate.host = QSysInfo::machineHostName();
    return candidate;
}

}  // namespace journal
