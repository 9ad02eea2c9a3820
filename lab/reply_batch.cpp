#include "lab/reply_batch.h"

#include "lab/http_api.h"
#include "lab/lab_texts.h"
#include "lab/refusal.h"

namespace lab {

ReplyBatch::ReplyBatch(LabStore& store, std::function<void()> failed)
    : store_(store), failed_(std::move(failed)) {
    pass_.setSingleShot(true);
    pass_.setInterval(0);
    QObject::connect(&pass_, &QTimer::timeout, [this] { Commit(); });
}

void ReplyBatch::Open() {
    if (!open_) open_ = store_.Begin();
    if (!pass_.isActive()) pass_.start();
}

void ReplyBatch::Hold(QHttpServerResponder&& responder, QHttpServerResponse&& response) {
    QPointer<QTcpSocket> socket = responder.socket();
    held_.push_back({socket, std::move(responder), std::move(response)});
    Open();
}

void ReplyBatch::Commit() {
    pass_.stop();
    bool kept = true;
    if (open_) {
        open_ = false;
        kept = store_.Commit();
        if (!kept) {
            store_.Rollback();
            failed_();
        }
    }
    std::vector<Held> held;
    held.swap(held_);
    for (Held& each : held) {
        if (!each.socket) continue;
        if (!kept) {
            each.response =
                JsonReply({{QStringLiteral("error"), RefusalText(Refusal::StoreFailed)}},
                          QHttpServerResponse::StatusCode::ServiceUnavailable);
            SetPrivacyHeaders(each.response);
        }
        each.response.write(std::move(each.responder));
    }
}

}  // namespace lab
