#include "qtcommon/window_program.h"

#include "qtcommon/toolkit_texts.h"

namespace qtcommon {

WindowProgram::WindowProgram(char* programName)
    : argv_{programName, nullptr}, application_(argc_, argv_.data()) {
    InstallRussianToolkitTexts(application_);
    // The first window measures its texts at once.
    fonts_.wait();
}

}  // namespace qtcommon
