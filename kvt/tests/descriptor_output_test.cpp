// The causes of failed writes as kvt names them, and a failing write that
// keeps its cause.
#include "kvt/descriptor_output.h"

#include <QFile>
#include <QTemporaryFile>
#include <cerrno>

#include "banks/test_support/support.h"

namespace kvt {
namespace {

TEST(WriteFailureTextTest, NamesTheCausesOfADiskThatTakesNoMore) {
    struct Case {
        int error;
        const char* text;
    };
    const Case cases[] = {
        {ENOSPC, "нет места на диске"},
#ifdef EDQUOT
        {EDQUOT, "превышена дисковая квота"},
#endif
        {EFBIG, "файл больше допустимого размера"},
        {EIO, "ошибка ввода-вывода"},
    };
    for (const Case& c : cases) EXPECT_EQ(WriteFailureText(c.error), QString::fromUtf8(c.text));
    // Any other cause in the system's words.
    EXPECT_EQ(WriteFailureText(EBADF), qt_error_string(EBADF));
}

TEST(DescriptorOutputTest, AWriteThatFailsKeepsItsCauseAndTakesNothingMore) {
    QTemporaryFile file;
    ASSERT_TRUE(file.open());
    QFile readOnly(file.fileName());
    ASSERT_TRUE(readOnly.open(QIODevice::ReadOnly));
    DescriptorOutput output;
    ASSERT_TRUE(output.openOn(readOnly.handle()));
    EXPECT_EQ(output.write("held until flushed"), 18);
    EXPECT_FALSE(output.flushHeld());
    EXPECT_EQ(output.writeError(), EBADF);
    EXPECT_EQ(output.write("more"), -1);
    output.close();
    EXPECT_EQ(output.writeError(), EBADF);
}

}  // namespace
}  // namespace kvt
