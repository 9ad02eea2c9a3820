// The seat's client apart from the server: which arguments name a served
// test, and one token file per server address.
#include "lab/lab_client.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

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
    for (const auto& c : cases) {
        EXPECT_EQ(IsServedAddress(QString::fromUtf8(c.argument)), c.served) << c.argument;
    }
}

TEST(LabClientTest, EachServerAddressHasATokenFileOfItsOwn) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const auto path = [&](const char* address) {
        return LabClient(QUrl(QString::fromLatin1(address)), folder.path()).tokenPath();
    };
    EXPECT_EQ(path("http://192.168.1.5:8080/"), path("http://192.168.1.5:8080"));
    EXPECT_EQ(path("http://exam.local/"), path("HTTP://Exam.Local:80/"));
    EXPECT_NE(path("http://192.168.1.5:8080/"), path("http://192.168.1.5:8081/"));
    EXPECT_NE(path("http://192.168.1.5:8080/"), path("http://192.168.1.6:8080/"));
    EXPECT_TRUE(path("http://[fe80::1]:8080/").startsWith(folder.path() + u'/'));
}

}  // namespace
}  // namespace lab
