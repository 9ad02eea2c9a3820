// The results report as plain text in aligned columns, for the terminal.
#pragma once

#include <QString>
#include <QTextStream>

#include "report/item_analysis.h"

namespace report {

void WriteTextReport(const QString& testName, const ItemAnalysis& analysis, QTextStream& out);

}  // namespace report
