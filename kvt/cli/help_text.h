// What --help says before the options: the commands of the table with their
// examples, the formats, the encodings and the exit statuses.
#pragma once

#include <QString>

namespace kvt::cli {

QString HelpIntroduction();

// The names of the commands as the positional argument's help lists them:
// "show, check, import или export".
QString CommandNames();

}  // namespace kvt::cli
