#include "journal/test_support/own_data_folder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryDir>

namespace journal::testing {

namespace {

// How a test program tells the programs it starts which folder it made.
const char* const FolderVariable = "EXAMFORGE_TEST_DATA_FOLDER";

#ifdef _WIN32

// Windows asks the shell for its known folder, which nothing moves for one
// process alone: a folder of the program's own under it, named as the
// organization, holds AppLocalDataLocation, which is
// %LOCALAPPDATA%\<organization>\<application>.
QString MakeFolder() {
    const QDir shared(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation));
    QTemporaryDir folder(shared.filePath(QStringLiteral("examforge-tests-XXXXXX")));
    folder.setAutoRemove(false);
    return folder.path();
}

void UseFolder(const QString& folder) {
    QCoreApplication::setOrganizationName(QFileInfo(folder).fileName());
}

#else

// XDG_DATA_HOME moves the data folder of this process and of those it starts.
QString MakeFolder() {
    QTemporaryDir folder;
    folder.setAutoRemove(false);
    return folder.path();
}

void UseFolder(const QString& folder) { qputenv("XDG_DATA_HOME", QFile::encodeName(folder)); }

#endif

}  // namespace

OwnDataFolder::OwnDataFolder() {
    QString folder = qEnvironmentVariable(FolderVariable);
    if (folder.isEmpty()) {
        made_ = MakeFolder();
        folder = made_;
        qputenv(FolderVariable, folder.toUtf8());
    }
    UseFolder(folder);
}

OwnDataFolder::~OwnDataFolder() {
    if (!made_.isEmpty()) QDir(made_).removeRecursively();
}

}  // namespace journal::testing
