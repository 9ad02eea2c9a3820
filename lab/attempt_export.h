// An attempt that ended on the server, written as one file of the runner's
// journal into the test's results folder, so that kvt results reads it as it
// reads the runner's. Its header says the teacher's machine graded it.
#pragma once

#include <QString>

#include "lab/lab_store.h"
#include "lab/lab_test.h"

namespace lab {

// What the header names as the grader.
inline constexpr char GraderName[] = "examhall";

// Writes the ended attempt into the first of journal::ResultFolders that
// takes it: the questions in the order of their lines, then the end. A
// finished attempt has every question put to the candidate, those the time
// ran out before with no marks and wrong, and its mark (`mark`, "5" to "2",
// empty in a session with no marks); one cut short has, as the runner's, only
// the questions answered. The candidate's login is the account of the teacher
// whose program wrote the file (and owns it), `login`, the full name their
// surname and name (the seat's address when the session asks none), the
// host their seat's address. The path written, or empty when no folder took
// it. Attempts of the same test may be written at once on several threads.
QString ExportAttempt(const LabTest& test, const StoredCandidate& candidate, const QString& mark,
                      const QString& login);

}  // namespace lab
