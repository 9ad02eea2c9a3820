// Any bytes as a candidate's request to the HTTP API, without a socket: the
// first byte picks the request (the session, a join, a state, an answer) and
// the rest is its body, where "TOKEN" and "CODE" stand for a candidate's
// token and the session code, so that inputs reach past the checks of a
// body. Beyond crashes and sanitizer reports, it checks that every reply is
// one the API gives, a JSON object, a refusal with its reason, and that no
// reply holds the key's field.
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <cstdint>
#include <cstdlib>
#include <memory>

#include "fuzzing/session_fuzzing.h"
#include "lab/http_api.h"
#include "lab/lab_server.h"
#include "lab/lab_session.h"
#include "lab/lab_store.h"
#include "lab/lab_test.h"

namespace {

using fuzzing::Require;
using Status = lab::HttpStatus;

// A session in a database of its own, with one candidate joined. Each join
// of the inputs adds a candidate; a fresh session now and then keeps the
// memory bounded.
struct Place {
    std::unique_ptr<QTemporaryDir> folder;
    std::unique_ptr<lab::LabStore> store;
    std::unique_ptr<lab::LabSession> session;
    std::unique_ptr<lab::HttpApi> api;
    QByteArray token;
    int runs = 0;

    void Close() {
        api.reset();
        session.reset();
        store.reset();
        folder.reset();
    }

    void Fresh() {
        Close();
        folder = fuzzing::ScratchFolder(QStringLiteral("http_api_fuzzer"));
        const QString test = folder->filePath(QStringLiteral("Физика 9А.kvt"));
        Require(QFile::copy(QStringLiteral(EXAMFORGE_SERVED_TEST), test));
        auto read = lab::ReadLabTest(test);
        Require(read.has_value());
        store = std::make_unique<lab::LabStore>();
        Require(store->Open(lab::DatabasePath(folder->path())));
        session = lab::LabSession::Open(*store, lab::SystemClock(), std::move(*read), 8080,
                                        lab::SessionSettings());
        Require(session != nullptr);
        api = std::make_unique<lab::HttpApi>(*session);
        const lab::Reply joined =
            session->Join(QStringLiteral("10.0.0.1"), session->code(), QStringLiteral("Иванов"),
                          QStringLiteral("Иван"), QStringLiteral("9А"), QString());
        Require(joined.refusal == lab::Refusal::None);
        token = joined.token.toUtf8();
    }
};

Place& ThePlace() {
    static Place place;
    return place;
}

bool Known(Status status) {
    switch (status) {
        case Status::Ok:
        case Status::BadRequest:
        case Status::Forbidden:
        case Status::Conflict:
        case Status::PayloadTooLarge:
        case Status::TooManyRequests:
        case Status::ServiceUnavailable:
            return true;
        default:
            return false;
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    static QCoreApplication app(*argc, *argv);
    ThePlace().Fresh();
    // Registered after Qt SQL's own statics came to be, so run before they
    // go: the database is closed while its driver is there.
    std::atexit([] { ThePlace().Close(); });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Place& place = ThePlace();
    if (size == 0) return 0;
    if (++place.runs % 20000 == 0) place.Fresh();
    QByteArray body(reinterpret_cast<const char*>(data + 1), static_cast<qsizetype>(size - 1));
    body.replace("TOKEN", place.token).replace("CODE", place.session->code().toUtf8());
    const lab::HttpResponse reply = [&] {
        switch (data[0] % 4) {
            case 0:
                return place.api->Session();
            case 1:
                return place.api->Join(body, QStringLiteral("10.0.0.%1").arg(data[0] / 4));
            case 2:
                return place.api->State(body);
            default:
                return place.api->Answer(body);
        }
    }();
    Require(Known(reply.status));
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(reply.body, &error);
    Require(error.error == QJsonParseError::NoError && document.isObject());
    const QJsonObject object = document.object();
    if (reply.status != Status::Ok) Require(!object.value("error").toString().isEmpty());
    Require(!reply.body.contains("\"correct\"") && !reply.body.contains("\"key\""));
    return 0;
}
