// What both windowed programs start with: the toolkit, given only the
// program's name, with its Russian texts and the system's fonts loaded beside
// its own start; the program's version and desktop entry; and the one
// command-line argument both take, a test file to open once the window shows.
#pragma once

#include <QApplication>
#include <QString>
#include <array>

#include "qtcommon/font_catalogue.h"

namespace qtcommon {

// What a program tells about itself on the command line and to the desktop.
struct ProgramIdentity {
    // The name of its desktop entry without ".desktop", which ties its
    // windows to their launcher.
    const char* desktopFileName;
    // The text of --help above the options.
    QString description;
};

class WindowProgram {
  public:
    // --help and --version print their text and end the program here,
    // before the toolkit needs a display.
    WindowProgram(int argc, char* argv[], const ProgramIdentity& identity);

    QApplication& application() { return application_; }

    // The file named by the first argument, empty when there is none;
    // further arguments are ignored.
    const QString& fileToOpen() const { return fileToOpen_; }

  private:
    // In this order: the command line is read before anything starts, the
    // fonts start loading before the toolkit starts, and the toolkit keeps
    // its arguments for as long as it runs.
    QString fileToOpen_;
    EarlyFontCatalogue fonts_;
    int argc_ = 1;
    std::array<char*, 2> argv_;
    QApplication application_;
};

}  // namespace qtcommon
