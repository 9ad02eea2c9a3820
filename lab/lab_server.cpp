#include "lab/lab_server.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include "lab/lab_test.h"

namespace lab {

namespace {

using Method = QHttpServerRequest::Method;

// The candidate's page and its script, from the resources compiled in.
QHttpServerResponse Resource(const QString& path, const QByteArray& type) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return QHttpServerResponse(QHttpServerResponse::StatusCode::NotFound);
    }
    return QHttpServerResponse(type, file.readAll());
}

}  // namespace

QString DefaultDataFolder() {
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
}

QString DatabasePath(const QString& dataFolder) {
    return QDir(dataFolder).filePath(QStringLiteral("examhall.sqlite"));
}

LabServer::LabServer(const Clock& clock, QObject* parent) : QObject(parent), clock_(clock) {
    // Attempts whose time runs out end while no request of theirs comes.
    connect(&clockTick_, &QTimer::timeout, this, [this] {
        if (session_) session_->CheckTime();
    });
}

LabServer::~LabServer() { Stop(); }

LabServer::StartFault LabServer::Start(const ServerOptions& options) {
    Stop();
    api_.reset();
    batch_.reset();
    session_.reset();
    store_.reset();
    // One spelling of the path, so that a start from another folder resumes.
    auto test = ReadLabTest(QDir::cleanPath(QFileInfo(options.testPath).absoluteFilePath()));
    if (!test) return StartFault::TestUnreadable;
    const QString folder = options.dataFolder.isEmpty() ? DefaultDataFolder() : options.dataFolder;
    auto store = std::make_unique<LabStore>();
    if (!QDir().mkpath(folder) || !store->Open(DatabasePath(folder))) {
        return StartFault::DatabaseFailed;
    }
    auto session =
        LabSession::Open(*store, clock_, std::move(*test), options.port, options.settings);
    if (!session) return StartFault::DatabaseFailed;
    store_ = std::move(store);
    session_ = std::move(session);
    api_ = std::make_unique<HttpApi>(*session_);
    batch_ = std::make_unique<ReplyBatch>(*store_, [this] { session_->Reload(); });
    connect(session_.get(), &LabSession::sessionEnded, this, &LabServer::Stop);

    http_ = std::make_unique<QHttpServer>();
    Route();
    auto* socket = new BoundedTcpServer(options.limits, http_.get());
    if (!socket->listen(options.address, options.port)) {
        http_.reset();
        return StartFault::PortTaken;
    }
    http_->bind(socket);
    clockTick_.start(1000);
    return StartFault::None;
}

void LabServer::Route() {
    http_->route(QStringLiteral("/"), Method::Get, [] {
        return Resource(QStringLiteral(":/lab/page/index.html"), "text/html; charset=utf-8");
    });
    http_->route(QStringLiteral("/app.js"), Method::Get, [] {
        return Resource(QStringLiteral(":/lab/page/app.js"), "text/javascript; charset=utf-8");
    });
    http_->route(QStringLiteral("/api/session"), Method::Get, [this] { return api_->Session(); });
    // What a candidate's request writes, and what the reply shows, is
    // committed with the batch before the reply goes out.
    using Handler = QHttpServerResponse (HttpApi::*)(const QHttpServerRequest&);
    for (const auto& [path, handler] :
         {std::pair<QString, Handler>{QStringLiteral("/api/join"), &HttpApi::Join},
          std::pair<QString, Handler>{QStringLiteral("/api/state"), &HttpApi::State},
          std::pair<QString, Handler>{QStringLiteral("/api/answer"), &HttpApi::Answer}}) {
        http_->route(path, Method::Post,
                     [this, handler = handler](const QHttpServerRequest& request,
                                               QHttpServerResponder&& responder) {
                         batch_->Open();
                         QHttpServerResponse response = (api_.get()->*handler)(request);
                         SetPrivacyHeaders(response);
                         batch_->Hold(std::move(responder), std::move(response));
                     });
    }
    http_->afterRequest([](QHttpServerResponse&& response) {
        SetPrivacyHeaders(response);
        return std::move(response);
    });
}

void LabServer::Stop() {
    clockTick_.stop();
    // The replies held go out before their connections close.
    if (batch_) batch_->Commit();
    // Deleting the HTTP server closes its listening socket and connections.
    http_.reset();
}

quint16 LabServer::port() const {
    if (!http_ || http_->servers().isEmpty()) return 0;
    return http_->servers().front()->serverPort();
}

}  // namespace lab
