#include "lab/lab_server.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <future>
#include <memory>

#include "lab/lab_test.h"
#include "lab/lab_texts.h"

namespace lab {

namespace {

// The candidate's page and its script, from the resources compiled in.
HttpResponse Resource(const QString& path, const QByteArray& type) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return {HttpStatus::NotFound, {}, {}, {}};
    return {HttpStatus::Ok, type, file.readAll(), {}};
}

HttpResponse TooLargeReply() {
    return JsonReply({{QStringLiteral("error"), BodyFaultText(BodyFault::TooLarge)}},
                     HttpStatus::PayloadTooLarge);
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
    http_.reset();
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

    http_ = std::make_unique<HttpTransport>(options.limits, PrivacyHeaders(), TooLargeReply(),
                                            NotKeptReply());
    Route();
    if (!http_->Listen(options.address, options.port)) {
        http_.reset();
        return StartFault::PortTaken;
    }
    clockTick_.start(1000);
    return StartFault::None;
}

void LabServer::Route() {
    using Request = HttpTransport::Request;
    using Reply = HttpTransport::Reply;
    http_->Get("/", [](const Request&, const Reply& reply) {
        reply(Resource(QStringLiteral(":/lab/page/index.html"), "text/html; charset=utf-8"));
    });
    http_->Get("/app.js", [](const Request&, const Reply& reply) {
        reply(Resource(QStringLiteral(":/lab/page/app.js"), "text/javascript; charset=utf-8"));
    });
    http_->Get("/api/session",
               [this](const Request&, const Reply& reply) { reply(api_->Session()); });
    // What a candidate's request writes, and what the reply shows, is
    // committed with the batch before the reply goes out.
    http_->Post("/api/join", [this](const Request& request, Reply reply) {
        batch_->Hold(InBatch([&] { return api_->Join(request.body, PeerAddress(request.peer)); }),
                     std::move(reply));
    });
    http_->Post("/api/state", [this](const Request& request, Reply reply) {
        batch_->Hold(InBatch([&] { return api_->State(request.body); }), std::move(reply));
    });
    http_->Post("/api/answer", [this](const Request& request, Reply reply) {
        batch_->Hold(InBatch([&] { return api_->Answer(request.body); }), std::move(reply));
    });
}

// The file of an attempt the request ends is written on a thread of its
// own while the batch's other requests are handled, those of one batch at
// once (each costs a few syncs, and at the end of a test many attempts end
// together); the commit waits for them, and stores that they are written.
HttpResponse LabServer::InBatch(const std::function<HttpResponse()>& handle) {
    batch_->Open();
    session_->SetExportHandOff([this](const QString& token, LabSession::ExportWrite write) {
        // Where no thread can be had, the commit writes it.
        auto written = std::make_shared<std::future<bool>>(
            std::async(std::launch::async | std::launch::deferred, std::move(write)));
        batch_->BeforeCommit([this, token, written] {
            if (written->get()) session_->Exported(token);
        });
    });
    HttpResponse response = handle();
    session_->SetExportHandOff({});
    return response;
}

void LabServer::Stop() {
    clockTick_.stop();
    // The replies held go out before their connections close.
    if (batch_) batch_->Commit();
    // The requests not yet handled are answered that nothing was kept; the
    // listening socket and the connections close.
    if (http_) http_->Stop();
}

quint16 LabServer::port() const { return http_ ? http_->port() : 0; }

}  // namespace lab
