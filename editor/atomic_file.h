// Writing a whole file so that it is either left as it was or complete.
#pragma once

#include <QString>
#include <string_view>

namespace examforge {

// Writes the bytes to a temporary file in the target's folder and renames it
// over the target; false, with the target untouched, when any step fails.
bool WriteFileAtomically(const QString& path, std::string_view bytes);

}  // namespace examforge
