// The attempts as a spreadsheet: one row an attempt in the order of their
// start, its columns, then one column a question headed by its number alone,
// 1 right, 0 wrong, empty where the attempt did not reach it. UTF-8 with a
// byte order mark, so that a spreadsheet opens it as it is.
#pragma once

#include <QChar>
#include <QIODevice>

#include "report/item_analysis.h"

namespace report {

// The analysis must keep the answers (ItemAnalysis's keepAnswers). False
// when the device failed.
bool WriteAttemptsCsv(const ItemAnalysis& analysis, QChar delimiter, QIODevice& output);

}  // namespace report
