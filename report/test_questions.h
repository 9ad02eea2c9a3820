// The questions of a test as the report takes them, read from its file.
#pragma once

#include <QString>
#include <vector>

#include "banks/bank.h"
#include "banks/device_lines.h"
#include "report/item_analysis.h"

namespace report {

// A test read for the report, or why it could not be read.
struct TestQuestions {
    // Every line of the test as it stands, incomplete ones too: the runner
    // grades each line it shows.
    std::vector<TestQuestion> questions;
    bool opened = false;
    QString notOpened;  // why the file could not be opened, when it could not
    banks::Damage damage = banks::Damage::None;  // the file is damaged...
    int damagedLine = 0;                         // ...from this line on
};

// The test's file is opened as the programs open it (a regular file only).
// With `whole`, each line's question with its answers too, in the same order.
TestQuestions ReadTestQuestions(const QString& path,
                                std::vector<banks::BankQuestion>* whole = nullptr);

}  // namespace report
