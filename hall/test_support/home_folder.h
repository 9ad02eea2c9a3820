// HOME moved to a folder of the test's for as long as this lives, with no
// XDG_CONFIG_HOME: the user's Desktop and Documents are then HOME/Desktop
// and HOME/Documents, as where no user-dirs.dirs names others (Linux).
#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>

namespace hall::testing {

class HomeFolder {
  public:
    explicit HomeFolder(const QString& folder)
        : home_(qgetenv("HOME")), config_(qgetenv("XDG_CONFIG_HOME")) {
        QDir().mkpath(folder);
        qputenv("HOME", QFile::encodeName(folder));
        qunsetenv("XDG_CONFIG_HOME");
    }
    ~HomeFolder() {
        qputenv("HOME", home_);
        if (config_.isEmpty()) {
            qunsetenv("XDG_CONFIG_HOME");
        } else {
            qputenv("XDG_CONFIG_HOME", config_);
        }
    }
    HomeFolder(const HomeFolder&) = delete;
    HomeFolder& operator=(const HomeFolder&) = delete;

  private:
    QByteArray home_;
    QByteArray config_;
};

}  // namespace hall::testing
