// kvt results as the command line gives it: checks the test, the folders,
// the dates and the output, then runs ReportResults.
#pragma once

#include "kvt/cli/invocation.h"

namespace kvt::results {

int RunResults(const cli::Invocation& call);

}  // namespace kvt::results
