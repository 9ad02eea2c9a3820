// The results report as one self-contained HTML page for the screen and for
// printing on A4: the same tables as the text, a histogram of the shares and
// a picture of each question's facility beside its discrimination, in
// inline SVG; no script, nothing loaded from elsewhere.
#pragma once

#include <QIODevice>
#include <QString>

#include "report/item_analysis.h"

namespace report {

// False when the device failed.
bool WriteHtmlReport(const QString& testName, const ItemAnalysis& analysis, QIODevice& output);

}  // namespace report
