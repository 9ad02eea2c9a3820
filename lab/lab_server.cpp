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
    http_->route(QStringLiteral("/api/join"), Method::Post,
                 [this](const QHttpServerRequest& request) { return api_->Join(request); });
    http_->route(QStringLiteral("/api/state"), Method::Post,
                 [this](const QHttpServerRequest& request) { return api_->State(request); });
    http_->route(QStringLiteral("/api/answer"), Method::Post,
                 [this](const QHttpServerRequest& request) { return api_->Answer(request); });
    http_->afterRequest([](QHttpServerResponse&& response) {
        // Nothing of a test is kept by the browser or shown in another's page.
        response.setHeader("Cache-Control", "no-store");
        response.setHeader("X-Content-Type-Options", "nosniff");
        response.setHeader("X-Frame-Options", "DENY");
        return std::move(response);
    });
}

void LabServer::Stop() {
    clockTick_.stop();
    // Deleting the HTTP server closes its listening socket and connections.
    http_.reset();
}

quint16 LabServer::port() const {
    if (!http_ || http_->servers().isEmpty()) return 0;
    return http_->servers().front()->serverPort();
}

}  // namespace lab
