// What both windowed programs start with: the toolkit, given only the
// program's name since neither reads options, with its Russian texts and
// the system's fonts loaded beside its own start.
#pragma once

#include <QApplication>
#include <array>

#include "qtcommon/font_catalogue.h"

namespace qtcommon {

class WindowProgram {
  public:
    explicit WindowProgram(char* programName);

    QApplication& application() { return application_; }

  private:
    // In this order: the fonts start loading before the toolkit starts, and
    // the toolkit keeps its arguments for as long as it runs.
    EarlyFontCatalogue fonts_;
    int argc_ = 1;
    std::array<char*, 2> argv_;
    QApplication application_;
};

}  // namespace qtcommon
