// A symbolic link made for a test, on either system.
#pragma once

#include <QString>

namespace journal::testing {

// Makes `link` a symbolic link to `target`. On failure, why the system made
// none, for the test to skip with; empty on success.
QString MakeSymbolicLink(const QString& target, const QString& link);

}  // namespace journal::testing
