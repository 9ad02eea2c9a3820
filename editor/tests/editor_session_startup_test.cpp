// The staging file is taken after the window's first paint, so that the disk
// does not hold back the window; nothing committed before then is lost.

#include <QFileInfo>

#include "editor/test_support/editor_session_support.h"

namespace examforge::testing {
namespace {

class StartUpTest : public SessionTest {
  protected:
    void SetUp() override {
        view.holdAfterPaint = true;
        Start(Places());
    }

    QString ProgramFolderFile() const { return QDir(ProgramFolder()).filePath("ASD.txt"); }
};

TEST_F(StartUpTest, TakesTheStagingFileOnceTheWindowIsPainted) {
    EXPECT_TRUE(view.shown);
    EXPECT_TRUE(session->stagingFilePath().isEmpty());
    EXPECT_FALSE(QFileInfo::exists(ProgramFolderFile()));

    view.paint();
    EXPECT_EQ(session->stagingFilePath(), ProgramFolderFile());
    EXPECT_EQ(FileBytes(ProgramFolderFile()), QByteArray());
}

TEST_F(StartUpTest, ACommitBeforeThePaintTakesTheFileAndThePaintKeepsItsLine) {
    Compose(1, {3});
    session->CommitQuestion();
    view.paint();
    EXPECT_EQ(StagingRecords(), std::vector{PlainRecord(false, TextsOf(1), "3")});
}

TEST_F(StartUpTest, APaintAfterTheWindowClosedOrTheSessionEndedTakesNothing) {
    view.replies = {MessageReply::Yes};
    session->ExitEditor();
    ASSERT_TRUE(view.closed);
    view.paint();
    EXPECT_FALSE(QFileInfo::exists(ProgramFolderFile()));

    Start(Places());
    session.reset();
    view.paint();
    EXPECT_FALSE(QFileInfo::exists(ProgramFolderFile()));
}

}  // namespace
}  // namespace examforge::testing
