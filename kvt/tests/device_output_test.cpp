// kvt writing to a device or a FIFO, as an output file or as its standard
// output: the bytes go into it, a failed write names its cause, and the
// device stays a device. The devices are made here (as root) or are links to
// /dev/null and /dev/full, so that a fault replaces nothing of the system's.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <thread>

#include "journal/test_support/read_all.h"
#include "qtcommon/test_support/qstring_printer.h"

namespace {

struct Finished {
    int status = -1;
    QString errors;
};

// The type and device number of what is at `path` itself, and of what a link
// there leads to.
struct Kind {
    mode_t own = 0;
    mode_t followed = 0;
    dev_t device = 0;
    bool operator==(const Kind&) const = default;
};

Kind KindOf(const QString& path) {
    const QByteArray name = QFile::encodeName(path);
    struct stat own {};
    struct stat followed {};
    if (lstat(name.constData(), &own) != 0 || stat(name.constData(), &followed) != 0) return {};
    return {own.st_mode & S_IFMT, followed.st_mode & S_IFMT, followed.st_rdev};
}

class KvtDeviceOutputTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(dir_.isValid());
        QFile bank(dir_.filePath("вопросы.csv"));
        ASSERT_TRUE(bank.open(QIODevice::WriteOnly));
        bank.write(
            "Единица силы?,Ньютон,Джоуль,Ватт,Паскаль,1,0\n"
            "Какая величина векторная?,масса,скорость,время,объём,2,0\n");
        bank.close();
        ASSERT_EQ(Kvt({"import", "csv", bank.fileName(), "-o", test()}).status, 0);
        // An attempt, so that results makes its report.
        ASSERT_TRUE(journal::testing::WriteFinishedAttemptBeside(test()));
        // A line that check reports, so that it prints.
        QFile damaged(dir_.filePath("испорчен.kvt"));
        ASSERT_TRUE(damaged.open(QIODevice::WriteOnly));
        damaged.write("not a stored question\r\n");
    }

    QString test() const { return dir_.filePath("физика.kvt"); }

    // A device like /dev/null (minor 3) or /dev/full (7) at `name` in the
    // folder: made with mknod where that is allowed, else a link to the
    // system's own, which a fault would replace instead of the device.
    QString Device(const QString& name, unsigned minor) {
        const QString path = dir_.filePath(name);
        const QByteArray native = QFile::encodeName(path);
        if (mknod(native.constData(), S_IFCHR | 0666, makedev(1, minor)) != 0) {
            const char* system = minor == 3 ? "/dev/null" : "/dev/full";
            EXPECT_EQ(symlink(system, native.constData()), 0);
        }
        EXPECT_TRUE(S_ISCHR(KindOf(path).followed)) << path.toStdString();
        return path;
    }

    Finished Kvt(const QStringList& arguments, const QString& standardOutput = {}) {
        QProcess process;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // No attempts of the user's own reach a report.
        environment.insert("XDG_DATA_HOME", dir_.filePath("data"));
        process.setProcessEnvironment(environment);
        if (!standardOutput.isEmpty()) process.setStandardOutputFile(standardOutput);
        process.start(QStringLiteral(KVT_PROGRAM), arguments);
        if (!process.waitForFinished(60000)) {
            process.kill();
            process.waitForFinished();
            ADD_FAILURE() << "kvt did not end";
            return {};
        }
        return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
                QString::fromUtf8(process.readAllStandardError())};
    }

    QTemporaryDir dir_;
};

TEST_F(KvtDeviceOutputTest, WritesIntoANullDeviceAndLeavesItADevice) {
    const QString null = Device("ничто.html", 3);
    const Kind before = KindOf(null);
    for (const QStringList& arguments :
         {QStringList{"import", "csv", dir_.filePath("вопросы.csv"), "-o", null},
          QStringList{"export", "html", test(), "-o", null},
          QStringList{"results", test(), "-o", null}}) {
        const Finished run = Kvt(arguments);
        EXPECT_EQ(run.status, 0) << arguments.join(' ').toStdString();
        EXPECT_EQ(run.errors, QString());
        EXPECT_EQ(KindOf(null), before);
    }
    // Nothing was left beside it.
    EXPECT_EQ(QDir(dir_.path()).entryList(QDir::Files | QDir::System | QDir::Hidden),
              (QStringList{"вопросы.csv", "испорчен.kvt", "ничто.html", "физика.kvt"}));
}

TEST_F(KvtDeviceOutputTest, AFullDeviceNamesTheFullDiskAndStaysADevice) {
    const QString full = Device("полон.html", 7);
    const Kind before = KindOf(full);
    const QString asFile = QStringLiteral("kvt: не удалось записать файл %1: нет места на диске\n");
    const QString asStandardOutput =
        QStringLiteral("kvt: не удалось записать стандартный вывод: нет места на диске\n");
    struct Case {
        QStringList arguments;
        bool toStandardOutput;
    };
    for (const Case& c : {
             Case{{"import", "csv", dir_.filePath("вопросы.csv"), "-o", full}, false},
             Case{{"export", "html", test(), "-o", full}, false},
             Case{{"results", test(), "-o", full}, false},
             Case{{"export", "aiken", test(), "-o", "-"}, true},
             Case{{"show", test()}, true},
             Case{{"check", dir_.filePath("испорчен.kvt")}, true},
             Case{{"results", test()}, true},
             Case{{"--help"}, true},
         }) {
        const Finished run = Kvt(c.arguments, c.toStandardOutput ? full : QString());
        EXPECT_EQ(run.status, 2) << c.arguments.join(' ').toStdString();
        EXPECT_EQ(run.errors, c.toStandardOutput ? asStandardOutput : asFile.arg(full));
        EXPECT_EQ(KindOf(full), before);
    }
}

TEST_F(KvtDeviceOutputTest, AFifoWithAReaderGetsTheBytes) {
    const QString fifo = dir_.filePath("канал.kvt");
    const QByteArray name = QFile::encodeName(fifo);
    ASSERT_EQ(mkfifo(name.constData(), 0600), 0);
    // The reader is there before kvt comes; the test's own writer keeps the
    // reader from an end of file until kvt has come and gone.
    const int reader = open(name.constData(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    ASSERT_EQ(fcntl(reader, F_SETFL, fcntl(reader, F_GETFL) & ~O_NONBLOCK), 0);
    const int holder = open(name.constData(), O_WRONLY);
    ASSERT_GE(holder, 0);
    QByteArray arrived;
    std::thread reading([&] {
        char buffer[4096];
        for (ssize_t got; (got = read(reader, buffer, sizeof buffer)) > 0;)
            arrived.append(buffer, got);
    });

    const Finished run = Kvt({"export", "aiken", test(), "-o", fifo});
    close(holder);
    reading.join();
    close(reader);

    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.errors, QString());
    EXPECT_TRUE(S_ISFIFO(KindOf(fifo).own));
    const QString file = dir_.filePath("физика.txt");
    ASSERT_EQ(Kvt({"export", "aiken", test(), "-o", file}).status, 0);
    QFile written(file);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    EXPECT_EQ(arrived, written.readAll());
    EXPECT_FALSE(arrived.isEmpty());
}

TEST_F(KvtDeviceOutputTest, AFifoThatNobodyReadsIsRefusedAtOnce) {
    const QString fifo = dir_.filePath("канал.kvt");
    ASSERT_EQ(mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const Finished run = Kvt({"import", "csv", dir_.filePath("вопросы.csv"), "-o", fifo});
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(
        run.errors,
        QStringLiteral("kvt: не удалось записать файл %1: канал никто не читает\n").arg(fifo));
    EXPECT_TRUE(S_ISFIFO(KindOf(fifo).own));
}

TEST_F(KvtDeviceOutputTest, ALinkToAFileIsWrittenThroughAndStaysALink) {
    const QString target = dir_.filePath("цель.kvt");
    QFile old(target);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("old\n");
    old.close();
    const QString link = dir_.filePath("ссылка.kvt");
    ASSERT_EQ(symlink(QFile::encodeName(target).constData(), QFile::encodeName(link).constData()),
              0);
    ASSERT_EQ(Kvt({"import", "csv", dir_.filePath("вопросы.csv"), "-o", link}).status, 0);
    EXPECT_TRUE(S_ISLNK(KindOf(link).own));
    QFile written(target), expected(test());
    ASSERT_TRUE(written.open(QIODevice::ReadOnly) && expected.open(QIODevice::ReadOnly));
    EXPECT_EQ(written.readAll(), expected.readAll());
}

}  // namespace
