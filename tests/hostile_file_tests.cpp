// Files from elsewhere that no test is: a link to an endless device, a FIFO
// without a writer, a folder, a socket, a line or a file past the limits of
// testfile/line_io.h. Each is opened in the runner's and the editor's
// sessions and given to kvt, and each is refused as a damaged file is: at
// once, without waiting or reading without end.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTextStream>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "editor/editor_session.h"
#include "editor/test_support/fake_editor_view.h"
#include "kvt/commands.h"
#include "kvt/results/results_command.h"
#include "runner/quiz_session.h"
#include "runner/test_support/fake_quiz_view.h"
#include "testfile/line_io.h"

namespace {

// How each kind of hostile file is made at `path`; false when it cannot be.
using Maker = bool (*)(const QString& path);

bool LinkToZero(const QString& path) {
    return symlink("/dev/zero", QFile::encodeName(path).constData()) == 0;
}

bool Fifo(const QString& path) { return mkfifo(QFile::encodeName(path).constData(), 0600) == 0; }

bool Folder(const QString& path) { return QDir().mkdir(path); }

bool Socket(const QString& path) {
    const QByteArray name = QFile::encodeName(path);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (std::size_t(name.size()) >= sizeof(address.sun_path)) return false;
    std::copy(name.begin(), name.end(), address.sun_path);
    const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
    const bool bound =
        fd >= 0 && bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    if (fd >= 0) close(fd);
    return bound;
}

// A question's mode and then one text too long for a line, every byte a
// stored "а": a line that would load but for its length.
bool LineOverTheLimit(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly)) return false;
    const QByteArray bytes = "+" + QByteArray(qsizetype(testfile::LongestLine) + 1, '\xDB');
    return file.write(bytes) == bytes.size();
}

// Sparse: no disk is used for it.
bool FileOverTheLimit(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.resize(qint64(testfile::LargestFile) + 1);
}

struct HostileFile {
    const char* name;
    Maker make;
    // kvt show, check and export: the status and a part of what is said.
    int kvtStatus;
    const char* kvtSays;
};

void PrintTo(const HostileFile& file, std::ostream* out) { *out << file.name; }

const HostileFile HostileFiles[] = {
    {"LinkToDevZero", LinkToZero, 2, "это не обычный файл"},
    {"FifoWithoutWriter", Fifo, 2, "это не обычный файл"},
    {"Folder", Folder, 2, "это не обычный файл"},
    {"Socket", Socket, 2, "не удалось открыть файл"},
    {"LineOverTheLimit", LineOverTheLimit, 1, "строка длиннее 32 МиБ: файл повреждён"},
    {"FileOverTheLimit", FileOverTheLimit, 2, "файл больше 1024 МиБ"},
};

// Lets a reader that a FIFO holds in open() go, so that a regression fails
// the test instead of hanging it, and tells that it had to.
class FifoWatchdog {
  public:
    explicit FifoWatchdog(const QString& path)
        : thread_([this, name = QFile::encodeName(path)] {
              std::unique_lock lock(mutex_);
              while (!done_) {
                  if (wake_.wait_for(lock, std::chrono::seconds(60)) == std::cv_status::timeout) {
                      const int fd = open(name.constData(), O_WRONLY | O_NONBLOCK);
                      if (fd >= 0) {
                          rescued_ = true;
                          close(fd);
                      }
                  }
              }
          }) {}

    ~FifoWatchdog() {
        {
            std::lock_guard lock(mutex_);
            done_ = true;
        }
        wake_.notify_one();
        thread_.join();
    }

    bool rescued() {
        std::lock_guard lock(mutex_);
        return rescued_;
    }

  private:
    std::mutex mutex_;
    std::condition_variable wake_;
    bool done_ = false;
    bool rescued_ = false;
    std::thread thread_;
};

class HostileFileTest : public ::testing::TestWithParam<HostileFile> {
  protected:
    void SetUp() override {
        ASSERT_TRUE(folder_.isValid());
        path_ = PathOf(QStringLiteral("тест.kvt"));
        if (!GetParam().make(path_)) GTEST_SKIP() << "cannot make " << GetParam().name;
    }

    void TearDown() override { EXPECT_FALSE(watchdog_.rescued()) << "a FIFO held the opening"; }

    QString PathOf(const QString& name) const { return QDir(folder_.path()).filePath(name); }

    QTemporaryDir folder_;
    QString path_;
    FifoWatchdog watchdog_{QDir(folder_.path()).filePath(QStringLiteral("тест.kvt"))};
};

TEST_P(HostileFileTest, TheRunnerOpensNothing) {
    examdesk::testing::FakeQuizView view;
    examdesk::QuizSession session(view, QStringLiteral(","));
    session.InitSession();
    view.dialogAnswers.push_back(path_);
    session.OpenTest();
    EXPECT_FALSE(session.testOpen());
    EXPECT_FALSE(view.submitVisible);
    for (bool shown : view.boxVisible) EXPECT_FALSE(shown);
    EXPECT_TRUE(view.messages.empty());
}

TEST_P(HostileFileTest, TheEditorShowsAnEmptyTest) {
    examforge::testing::FakeEditorView view;
    examforge::EditorSession session(
        view, {PathOf(QStringLiteral("program")), PathOf(QStringLiteral("data"))});
    session.StartEditor();
    view.dialogAnswers.push_back(path_);
    session.OpenSourceTest();
    EXPECT_TRUE(session.EditingExisting());
    for (const QString& text : view.texts) EXPECT_TRUE(text.isEmpty());
    EXPECT_TRUE(view.messages.empty());
}

TEST_P(HostileFileTest, KvtRefusesItInEveryCommand) {
    const HostileFile& file = GetParam();
    const QString says = QString::fromUtf8(file.kvtSays);
    const auto expect = [&](const char* command, int status, const QString& out,
                            const QString& errors) {
        EXPECT_EQ(status, file.kvtStatus) << command;
        EXPECT_TRUE((out + errors).contains(says))
            << command << ": " << (out + errors).toStdString();
    };
    const banks::BankFormat* aiken = banks::FindBankFormat(QStringLiteral("aiken"));
    const banks::BankFormat* csv = banks::FindBankFormat(QStringLiteral("csv"));
    ASSERT_TRUE(aiken && csv);
    {
        QString out, errors;
        QTextStream outStream(&out), errorStream(&errors);
        const int status = kvt::ShowTest(path_, true, outStream, errorStream);
        expect("show", status, out, errors);
    }
    {
        QString out, errors;
        QTextStream outStream(&out), errorStream(&errors);
        const int status = kvt::CheckTests({path_}, outStream, errorStream);
        expect("check", status, out, errors);
    }
    {
        QString errors;
        QTextStream errorStream(&errors);
        const QString output = PathOf(QStringLiteral("выход.txt"));
        const int status = kvt::ExportTest(*aiken, path_, output, {}, errorStream);
        expect("export", status, {}, errors);
        EXPECT_FALSE(QFile::exists(output));
    }
    {
        // A bank is read as any input: the same refusal, in its own words
        // for a line too long.
        QString errors;
        QTextStream errorStream(&errors);
        const QString output = PathOf(QStringLiteral("импорт.kvt"));
        const int status = kvt::ImportBank(*csv, path_, output, {}, errorStream);
        EXPECT_EQ(status, file.kvtStatus) << "import";
        EXPECT_TRUE(
            errors.contains(file.kvtStatus == 1 ? QStringLiteral("строка длиннее 32 МиБ") : says))
            << errors.toStdString();
        EXPECT_FALSE(QFile::exists(output));
    }
    {
        QString errors;
        QTextStream errorStream(&errors);
        EXPECT_FALSE(kvt::results::ReadTestQuestions(path_, errorStream)) << "results";
        EXPECT_TRUE(errors.contains(says)) << errors.toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(Hostile, HostileFileTest, ::testing::ValuesIn(HostileFiles),
                         [](const ::testing::TestParamInfo<HostileFile>& info) {
                             return std::string(info.param.name);
                         });

}  // namespace
