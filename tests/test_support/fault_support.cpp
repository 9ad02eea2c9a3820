/*
 * Produces real file system failures for tests and plays a stored test back through the runner's
 * session. The two folder classes impose their condition in the constructor and lift it in the
 * destructor, so a test has to look at failure() before relying on it. The question helpers share
 * the rule that question n has answer n mod 4 + 1, which lets expected lines, questions and counts
 * be worked out from n alone.
 */
#include "tests/test_support/fault_support.h"

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/mount.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <cerrno>
#include <cstring>

#include "editor/test_support/editor_session_support.h"
#include "runner/quiz_session.h"
#include "runner/test_support/fake_quiz_view.h"

namespace examforge::testing {

namespace {

QString ErrnoText() { return QString::fromLocal8Bit(std::strerror(errno)); }

// The flags are read first so that only the immutable bit changes and the folder's other flags
// survive.
bool SetImmutable(const QString& folder, bool immutable) {
    const int fd = open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY);
    if (fd < 0) return false;
    int flags = 0;
    bool done = ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
    if (done) {
        flags = immutable ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
        done = ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
    }
    // close() may overwrite errno, and the constructor's failure text is built from it after this
    // returns.
    const int error = errno;
    close(fd);
    errno = error;
    return done;
}

}  // namespace

// If the test does not open, the loop is skipped and the list of questions stays empty.
TakenTest TakeTest(const QString& path) {
    examdesk::testing::FakeQuizView view;
    examdesk::QuizSession session(view, QStringLiteral(","));
    session.InitSession();
    view.dialogAnswers = {path};
    session.OpenTest();
    TakenTest taken;
    // Each question is answered once; a test that never ends fails the check
    // of the count below instead of hanging.
    for (int asked = 0; session.testOpen() && asked < 100000; ++asked) {
        const QString question = view.boxTexts[0];
        taken.questions.push_back(question);
        // "Вопрос n", perhaps followed by padding letters.
        const QString word = question.section(u' ', 1, 1);
        qsizetype digits = 0;
        while (digits < word.size() && word[digits].isDigit()) ++digits;
        // The option index counts from 0: "Вопрос 6жж" gives n = 6 and option 2, which is answer
        // 3. A text without a number gives n = 0.
        const int n = word.left(digits).toInt();
        view.selectOption(n % 4);
        session.SubmitAnswer();
    }
    taken.right = session.rightCount();
    taken.wrong = session.wrongCount();
    return taken;
}

std::vector<QString> QuestionsUpTo(int n) {
    std::vector<QString> questions;
    for (int k = 1; k <= n; ++k)
        questions.push_back(QStringLiteral("Вопрос ") + QString::number(k));
    return questions;
}

// Both ends are included, and from > to gives no lines.
std::vector<std::string> ChildQuestionLines(int from, int to, int pad) {
    std::vector<std::string> lines;
    for (int n = from; n <= to; ++n) {
        QuestionTexts texts = TextsOf(n);
        texts[QuestionBox] += QString(pad, u'ж');
        lines.push_back(StoredLine(PlainRecord(false, texts, QString::number(n % 4 + 1))));
    }
    return lines;
}

QStringList RecoveredTests(const QString& folder) {
    return QDir(folder).entryList({QStringLiteral("Восстановлено *.kvt")}, QDir::Files, QDir::Name);
}

ImmutableFolder::ImmutableFolder(const QString& folder) : folder_(folder) {
    if (!SetImmutable(folder, true)) {
        failure_ = QStringLiteral("the file system cannot make a folder immutable (") +
                   ErrnoText() + QStringLiteral("); root ignores every other kind of protection");
    }
}

ImmutableFolder::~ImmutableFolder() {
    // Without this the folder could not be cleaned up after the test.
    if (failure_.isEmpty()) SetImmutable(folder_, false);
}

FullFolder::FullFolder(const QString& folder, qint64 room) : folder_(folder) {
    QDir().mkpath(folder);
    const QByteArray path = QFile::encodeName(folder);
    if (mount("tmpfs", path.constData(), "tmpfs", 0, "size=64k") != 0) {
        failure_ = QStringLiteral("cannot mount a tiny tmpfs to stand for a full disk (") +
                   ErrnoText() + QStringLiteral("); that needs root with the right to mount");
        return;
    }
    // Set before the filling, so that the destructor unmounts even if a later step fails.
    mounted_ = true;
    QFile filler(QDir(folder).filePath(QStringLiteral("filler")));
    // Unbuffered, so that a full disk shows at once as a short write.
    if (!filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
        failure_ = QStringLiteral("cannot fill the tmpfs");
        return;
    }
    const QByteArray block(512, 'x');
    while (filler.write(block) == block.size()) {
    }
    // Whatever room is left is smaller than a block: fill it byte by byte.
    while (filler.write("x", 1) == 1) {
    }
    // Shrinking the filler frees the room: 65536 bytes with a room of 4096 become 61440.
    if (room > 0 && !filler.resize(filler.size() - room))
        failure_ = QStringLiteral("cannot make room");
}

FullFolder::~FullFolder() {
    // MNT_DETACH detaches the mount even while files in it are still open; the filler goes with
    // it.
    if (mounted_) umount2(QFile::encodeName(folder_).constData(), MNT_DETACH);
}

}  // namespace examforge::testing
