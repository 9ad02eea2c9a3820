// The toolkit's own button and dialog texts ("Да", "Нет", the file dialog)
// in Russian, like the rest of the programs' texts.
#pragma once

#include <QCoreApplication>

namespace qtcommon {

// Loads Qt's Russian translation, when the system has it, and installs it on
// the application, which then owns it. Returns whether it was installed.
bool InstallRussianToolkitTexts(QCoreApplication& application);

}  // namespace qtcommon
