// Renaming a file without ever replacing another.
#pragma once

#include <QString>

namespace examforge {

enum class RenameOutcome { Renamed, NameTaken, Failed };

// Renames `from` to `to` in one step unless a file of that name exists.
RenameOutcome RenameNoReplace(const QString& from, const QString& to);

}  // namespace examforge
