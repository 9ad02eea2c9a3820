// The server a teacher's program starts: the session of one test, served
// over HTTP on a port of every address of the machine while the session
// runs, its answers kept in the teacher's data folder. Started again with the
// same test and port, after a crash or a kill, it goes on with the session
// its database holds.
#pragma once

#include <QHostAddress>
#include <QObject>
#include <QString>
#include <QTimer>
#include <functional>
#include <memory>

#include "lab/clock.h"
#include "lab/http_api.h"
#include "lab/http_transport.h"
#include "lab/lab_session.h"
#include "lab/lab_store.h"
#include "lab/reply_batch.h"
#include "lab/session_settings.h"

namespace lab {

inline constexpr quint16 DefaultPort = 8080;

struct ServerOptions {
    QString testPath;
    quint16 port = DefaultPort;  // 0: any free one (the tests)
    QHostAddress address = QHostAddress::Any;
    SessionSettings settings;  // for a new session; one resumed keeps its own
    QString dataFolder;        // where the database is; empty: DefaultDataFolder()
    ConnectionLimits limits;
};

// The program's data folder (QStandardPaths' AppDataLocation).
QString DefaultDataFolder();
// The database in a data folder.
QString DatabasePath(const QString& dataFolder);

class LabServer final : public QObject {
    Q_OBJECT

  public:
    enum class StartFault { None, TestUnreadable, DatabaseFailed, PortTaken };

    explicit LabServer(const Clock& clock = SystemClock(), QObject* parent = nullptr);
    ~LabServer() override;

    StartFault Start(const ServerOptions& options);
    // Stops listening; the session stays in the database, to be resumed.
    void Stop();

    // The running session, for the teacher's window; null before a start.
    LabSession* session() const { return session_.get(); }
    // The port listened on; 0 when not listening.
    quint16 port() const;

  private:
    void Route();
    // Handles a candidate's request in the batch.
    HttpResponse InBatch(const std::function<HttpResponse()>& handle);

    const Clock& clock_;
    std::unique_ptr<LabStore> store_;
    std::unique_ptr<LabSession> session_;
    std::unique_ptr<HttpApi> api_;
    std::unique_ptr<ReplyBatch> batch_;
    std::unique_ptr<HttpTransport> http_;
    QTimer clockTick_;
};

}  // namespace lab
