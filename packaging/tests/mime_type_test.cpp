// Installs the project into a folder of its own (DESTDIR), builds the MIME
// database there with update-mime-database and asks the toolkit's MIME
// database, pointed at that folder alone, what a test file is.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QMimeDatabase>
#include <QMimeType>
#include <QProcess>
#include <QTemporaryDir>

namespace {

const char* const TestFileType = "application/x-examforge-test";

// Runs a program to its end; the failure message holds its output.
testing::AssertionResult RunToEnd(const QString& program, const QStringList& arguments,
                                  const QProcessEnvironment& environment) {
    QProcess process;
    process.setProcessEnvironment(environment);
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, arguments);
    if (!process.waitForFinished(120000) || process.exitStatus() != QProcess::NormalExit ||
        process.exitCode() != 0) {
        return testing::AssertionFailure()
               << program.toStdString() << " " << arguments.join(' ').toStdString() << " failed:\n"
               << process.readAll().toStdString() << process.errorString().toStdString();
    }
    return testing::AssertionSuccess();
}

class InstalledTestFileType : public testing::Test {
  protected:
    // The toolkit reads XDG_DATA_DIRS when its MIME database is first used, so
    // the installed folder is set up and named before any test asks.
    static void SetUpTestSuite() {
        destDir_ = new QTemporaryDir();
        ASSERT_TRUE(destDir_->isValid());
        const QString prefix = QStringLiteral("/usr");
        const QString dataDir = destDir_->path() + prefix + QStringLiteral("/share");

        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("DESTDIR"), destDir_->path());
        ASSERT_TRUE(RunToEnd(QStringLiteral(EXAMFORGE_CMAKE_COMMAND),
                             {QStringLiteral("--install"), QStringLiteral(EXAMFORGE_BINARY_DIR),
                              QStringLiteral("--prefix"), prefix},
                             environment));
        ASSERT_TRUE(QFile::exists(dataDir + QStringLiteral("/mime/packages/examforge.xml")));
        ASSERT_TRUE(RunToEnd(QStringLiteral("update-mime-database"),
                             {dataDir + QStringLiteral("/mime")}, environment));

        qputenv("XDG_DATA_DIRS", QFile::encodeName(dataDir));
        // No type of the user's own may answer in place of the installed one.
        qputenv("XDG_DATA_HOME", QFile::encodeName(destDir_->path() + QStringLiteral("/home")));
    }

    static void TearDownTestSuite() {
        delete destDir_;
        destDir_ = nullptr;
    }

    static QTemporaryDir* destDir_;
};

QTemporaryDir* InstalledTestFileType::destDir_ = nullptr;

TEST_F(InstalledTestFileType, NamesATestFileByItsNameWithItsCommentAndIcon) {
    const QMimeType type = QMimeDatabase().mimeTypeForFile(QStringLiteral("примерный тест.kvt"),
                                                           QMimeDatabase::MatchExtension);
    EXPECT_EQ(type.name().toStdString(), TestFileType);
    EXPECT_EQ(type.comment().toStdString(), "Файл тестирования");
    EXPECT_EQ(type.iconName().toStdString(), "application-x-examforge-test");
    EXPECT_TRUE(type.globPatterns().contains(QStringLiteral("*.kvt")));
}

TEST_F(InstalledTestFileType, TellsATestFileOnDiskFromOtherFiles) {
    struct Case {
        const char* name;
        bool isTest;
    };
    // A test written on another system may carry its extension in capitals.
    const Case cases[] = {
        {"примерный тест.kvt", true},
        {"ПРИМЕРНЫЙ ТЕСТ.KVT", true},
        {"примерный тест.kvt.txt", false},
        {"примерный тест", false},
    };
    const QDir folder(destDir_->path());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QFile file(folder.filePath(QString::fromUtf8(c.name)));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // The stored line of "0Q*a*b*c*d*1*".
        file.write("+L%\\%]%^%_%,%\r\n");
        file.close();
        const QString type = QMimeDatabase().mimeTypeForFile(file.fileName()).name();
        EXPECT_EQ(type == QLatin1String(TestFileType), c.isTest) << type.toStdString();
    }
}

}  // namespace

int main(int argc, char* argv[]) {
    QCoreApplication application(argc, argv);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
