// The seat's client: which arguments name a served test, one token file per
// server address, and the seat's secret that makes a join sent again the
// same attempt.
#include "lab/lab_client.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "lab/lab_texts.h"
#include "lab/secrets.h"
#include "lab/test_support/server_fixture.h"
#include "qtcommon/test_support/qstring_printer.h"

namespace lab {
namespace {

TEST(LabClientTest, AnAddressOfHttpNamesAServedTestAndAnythingElseAFile) {
    const struct {
        const char* argument;
        bool served;
    } cases[] = {
        {"http://192.168.1.5:8080/", true}, {"HTTPS://exam.school.local/", true},
        {"/home/ivanov/Физика.kvt", false}, {"http.kvt", false},
        {"C:\\Тесты\\http.kvt", false},     {"", false},
    };
    // The scheme decides, in either case of letters. A name that merely begins with "http", such
    // as http.kvt, is still a file, and so is an empty argument.
    for (const auto& c : cases) {
        EXPECT_EQ(IsServedAddress(QString::fromUtf8(c.argument)), c.served) << c.argument;
    }
}

TEST(LabClientTest, EachServerAddressHasATokenFileOfItsOwn) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    // A client is built for each address only to ask for its path; no server is running in this
    // test.
    const auto path = [&](const char* address) {
        return LabClient(QUrl(QString::fromLatin1(address)), folder.path()).tokenPath();
    };
    const LabClient client(QUrl(QStringLiteral("http://192.168.1.5:8080/")), folder.path());
    EXPECT_NE(client.seatPath(), client.tokenPath());
    // Spellings of one address must share a file, or a seat would lose its token by typing the
    // address differently. The closing slash, the case of scheme and host, and the default port 80
    // make no difference; another port or host does.
    EXPECT_EQ(path("http://192.168.1.5:8080/"), path("http://192.168.1.5:8080"));
    EXPECT_EQ(path("http://exam.local/"), path("HTTP://Exam.Local:80/"));
    EXPECT_NE(path("http://192.168.1.5:8080/"), path("http://192.168.1.5:8081/"));
    EXPECT_NE(path("http://192.168.1.5:8080/"), path("http://192.168.1.6:8080/"));
    // An IPv6 address brings brackets and colons into the name, and the file must still lie inside
    // the folder given.
    EXPECT_TRUE(path("http://[fe80::1]:8080/").startsWith(folder.path() + u'/'));
}

using ClientJoinTest = testing::ServerFixture;

TEST_F(ClientJoinTest, AJoinWhoseReplyWasLostIsTheSameAttemptFromTheSameSeatAlone) {
    ASSERT_TRUE(Start());
    const QUrl address(QStringLiteral("http://127.0.0.1:%1/").arg(server_->port()));
    const QString seat = QDir(dataFolder_).filePath(QStringLiteral("seat"));
    const ServedName name{server_->session()->code(), QStringLiteral("Петров"),
                          QStringLiteral("Пётр"), QStringLiteral("9А")};
    // Kept outside the block, so that the secret of the first client can be compared with the one
    // found after the second join.
    QString secret;
    {
        LabClient client(address, seat);
        ASSERT_TRUE(client.Join(name).value);
        // The answer moves the attempt on to question 2. That number later tells the old attempt
        // from a new one, which would stand at question 1.
        ASSERT_TRUE(client.Answer(1, {2}).value);
        QFile kept(client.seatPath());
        ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
        secret = QString::fromLatin1(kept.readAll());
        EXPECT_TRUE(IsSecret(secret)) << secret.toStdString();
        // As if the join's reply had never come: no token kept.
        ASSERT_TRUE(QFile::remove(client.tokenPath()));
    }
    LabClient again(address, seat);
    // With the token file gone there is nothing to resume from, so only the secret left in the
    // seat's folder can lead Join back to the attempt.
    EXPECT_FALSE(again.Resume());
    const auto joined = again.Join(name);
    ASSERT_TRUE(joined.value) << joined.error.toStdString();
    EXPECT_EQ(joined.value->number, 2);
    // One candidate, not two: the second join added no row.
    ASSERT_EQ(server_->session()->candidates().size(), 1);
    EXPECT_EQ(server_->session()->candidates().front().number, 2);
    QFile kept(again.seatPath());
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromLatin1(kept.readAll()), secret);

    // Another seat under the same names is not them.
    LabClient other(address, QDir(dataFolder_).filePath(QStringLiteral("other seat")));
    const auto refused = other.Join(name);
    EXPECT_FALSE(refused.value);
    EXPECT_EQ(refused.error, RefusalText(Refusal::NameTaken));
}

TEST_F(ClientJoinTest, ADamagedSecretIsMadeAgain) {
    ASSERT_TRUE(Start());
    const QUrl address(QStringLiteral("http://127.0.0.1:%1/").arg(server_->port()));
    const QString seat = QDir(dataFolder_).filePath(QStringLiteral("seat"));
    const QString path = LabClient(address, seat).seatPath();
    // The folder is made by hand because QFile creates a missing file but not a missing folder,
    // and no client has joined from here yet.
    ASSERT_TRUE(QDir().mkpath(seat));
    QFile damaged(path);
    ASSERT_TRUE(damaged.open(QIODevice::WriteOnly));
    damaged.write("not a secret");
    // Closing flushes the text to disk, so the client below finds the damaged secret and not an
    // empty file.
    damaged.close();

    LabClient client(address, seat);
    const auto joined = client.Join({server_->session()->code(), QStringLiteral("Петров"),
                                     QStringLiteral("Пётр"), QStringLiteral("9А")});
    EXPECT_TRUE(joined.value) << joined.error.toStdString();
    QFile kept(path);
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_TRUE(IsSecret(QString::fromLatin1(kept.readAll())));
}

}  // namespace
}  // namespace lab
