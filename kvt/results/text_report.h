// The results report as plain text in aligned columns, for the terminal.
#pragma once

#include <QString>
#include <QTextStream>

#include "kvt/results/item_analysis.h"

namespace kvt::results {

void WriteTextReport(const QString& testName, const ItemAnalysis& analysis, QTextStream& out);

}  // namespace kvt::results
