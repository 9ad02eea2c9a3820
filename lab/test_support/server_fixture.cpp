/*
 * Runs a real server and an HTTP client for each test. SetUp writes the test file, Start brings up
 * the server and a client on its port, and the helpers post to the API through that client.
 * TearDown stops both and checks the shape of the replies gathered from every client the test
 * used. The helpers need a successful Start first, since client_ and server_ are null until then
 * and again after Drop.
 */
#include "lab/test_support/server_fixture.h"

#include <QDir>

#include "lab/test_support/reply_shapes.h"

namespace lab::testing {

namespace {

// The right answers of ThreeQuestions(), by their texts.
QStringList RightTexts(const QString& question) {
    if (question == QStringLiteral("Столица Франции?")) return {QStringLiteral("Париж")};
    if (question == QStringLiteral("Чётные числа?"))
        return {QStringLiteral("2"), QStringLiteral("4")};
    // Any other text counts as the third question, so a question added to ThreeQuestions() needs a
    // case of its own above.
    return {QStringLiteral("4")};
}

}  // namespace

// A refusal has no state and comes back whole, so its "phase" reads as empty.
QJsonObject StateOf(const HttpReply& reply) {
    return reply.json.contains(QStringLiteral("state"))
               ? reply.json.value(QStringLiteral("state")).toObject()
               : reply.json;
}

void ServerFixture::SetUp() {
    ASSERT_TRUE(folder_.isValid());
    testPath_ = QDir(folder_.path()).filePath(QStringLiteral("Физика 9А.kvt"));
    dataFolder_ = QDir(folder_.path()).filePath(QStringLiteral("data"));
    ASSERT_TRUE(WriteServedTest(testPath_, ThreeQuestions()));
}

void ServerFixture::TearDown() {
    // Dropping first moves the last client's replies into replies_; otherwise the loop would miss
    // them.
    Drop();
    for (const HttpReply& reply : replies_) {
        if (reply.status == 0 || reply.body.isEmpty()) continue;  // none, or a bare 404
        EXPECT_EQ(ShapeFaults(reply.json), QStringList()) << reply.body.toStdString();
    }
}

bool ServerFixture::Start(const SessionSettings& settings, const ConnectionLimits& limits) {
    // The former server must be gone before another opens the same data folder. The paths stay the
    // same from one Start to the next, which lets a new server resume the stored session.
    Drop();
    server_ = std::make_unique<LabServer>(clock_);
    ServerOptions options;
    options.testPath = testPath_;
    // Port 0 has the system pick a free one; the client below asks the started server which it
    // got.
    options.port = 0;
    options.address = QHostAddress::LocalHost;
    options.settings = settings;
    options.dataFolder = dataFolder_;
    options.limits = limits;
    const LabServer::StartFault fault = server_->Start(options);
    if (fault != LabServer::StartFault::None) {
        // This marks the test as failed without ending it, so callers wrap Start in ASSERT_TRUE.
        ADD_FAILURE() << "the server did not start: fault " << static_cast<int>(fault);
        return false;
    }
    client_ = std::make_unique<HttpClient>(server_->port());
    return true;
}

void ServerFixture::Drop() {
    // The replies live in the client and must be copied out before it is destroyed. There is no
    // client on the first Start or after an earlier Drop.
    if (client_) replies_ += client_->replies();
    client_.reset();
    server_.reset();
}

HttpReply ServerFixture::JoinReply(const QJsonObject& body) {
    return client_->Post(QStringLiteral("/api/join"), body);
}

QString ServerFixture::Join(const QString& surname, const QString& name,
                            const QString& schoolClass) {
    const HttpReply reply = JoinReply({{"code", server_->session()->code()},
                                       {"surname", surname},
                                       {"name", name},
                                       {"class", schoolClass}});
    // A refusal fails the test but does not stop it, and the token returned is then empty;
    // JoinReply is for joins meant to be refused.
    EXPECT_EQ(reply.status, 200) << reply.body.toStdString();
    return reply.json.value(QStringLiteral("token")).toString();
}

HttpReply ServerFixture::State(const QString& token) {
    return client_->Post(QStringLiteral("/api/state"), {{"token", token}});
}

HttpReply ServerFixture::Answer(const QString& token, int number, const QList<int>& marks) {
    QJsonArray array;
    for (int mark : marks) array.append(mark);
    return client_->Post(QStringLiteral("/api/answer"),
                         {{"token", token}, {"number", number}, {"marks", array}});
}

HttpReply ServerFixture::AnswerShown(const QString& token, const QJsonObject& state, bool right) {
    const QJsonObject question = state.value(QStringLiteral("question")).toObject();
    const QStringList rightTexts = RightTexts(question.value(QStringLiteral("text")).toString());
    const QJsonArray answers = question.value(QStringLiteral("answers")).toArray();
    QList<int> marks;
    for (int k = 0; k < answers.size(); ++k) {
        // Marks are positions from 1. Comparing with right picks the right texts when it is true
        // and the others when false: for "2", "3", "4", "5" in that order, that is 1 and 3, or 2
        // and 4.
        if (rightTexts.contains(answers[k].toString()) == right) marks.append(k + 1);
    }
    // A single answer marks one: the first of those found.
    if (!question.value(QStringLiteral("multiple")).toBool()) marks = marks.mid(0, 1);
    return Answer(token, state.value(QStringLiteral("number")).toInt(), marks);
}

}  // namespace lab::testing
