// A server on the loopback over a test written in a folder of the test's
// own, with a clock the test advances and a client that keeps every reply:
// at the end each reply must keep to its shape.
#pragma once

#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonObject>
#include <QTemporaryDir>
#include <memory>

#include "lab/lab_server.h"
#include "lab/test_support/fake_clock.h"
#include "lab/test_support/http_client.h"
#include "lab/test_support/served_test.h"

namespace lab::testing {

class ServerFixture : public ::testing::Test {
  protected:
    void SetUp() override;
    void TearDown() override;

    // Starts (or starts again) the server with the settings; false on a fault.
    bool Start(const SessionSettings& settings = {}, const ConnectionLimits& limits = {});
    // The server's object gone, as after a kill: only the database is left.
    void Drop();

    // Joins with the session's code; the token, empty when refused.
    QString Join(const QString& surname = QStringLiteral("Иванов"),
                 const QString& name = QStringLiteral("Иван"),
                 const QString& schoolClass = QStringLiteral("9А"));
    HttpReply JoinReply(const QJsonObject& body);
    HttpReply State(const QString& token);
    HttpReply Answer(const QString& token, int number, const QList<int>& marks);
    // Answers the question the state shows, right or wrong, choosing by the
    // answers' texts whatever their order.
    HttpReply AnswerShown(const QString& token, const QJsonObject& state, bool right);

    QString testPath_;
    QString dataFolder_;
    FakeClock clock_;
    std::unique_ptr<LabServer> server_;
    std::unique_ptr<HttpClient> client_;

  private:
    QTemporaryDir folder_;
    QList<HttpReply> replies_;  // of the clients before this one
};

// The state of a reply: its own body, or the state of a join.
QJsonObject StateOf(const HttpReply& reply);

}  // namespace lab::testing
