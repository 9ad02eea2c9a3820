// A data folder of the test program's own: attempts that go to the user's
// data folder (QStandardPaths' AppLocalDataLocation) are never seen by test
// programs running beside it, and the runners it starts share it.
#pragma once

#include <QString>

namespace journal::testing {

class OwnDataFolder {
  public:
    // Once the application is made. In a program that a test program
    // started, the folder of that test program, left to it.
    OwnDataFolder();
    // Removes the folder it made.
    ~OwnDataFolder();
    OwnDataFolder(const OwnDataFolder&) = delete;
    OwnDataFolder& operator=(const OwnDataFolder&) = delete;

  private:
    QString made_;
};

}  // namespace journal::testing
