/*
 * Gathers replies and releases them after one shared commit, driven by a zero timer that Open
 * starts and Commit stops.
 */
#include "lab/reply_batch.h"

#include "lab/http_api.h"

namespace lab {

ReplyBatch::ReplyBatch(LabStore& store, std::function<void()> failed)
    : store_(store), failed_(std::move(failed)) {
    pass_.setSingleShot(true);
    pass_.setInterval(0);
    QObject::connect(&pass_, &QTimer::timeout, [this] { Commit(); });
}

void ReplyBatch::Open() {
    // If Begin fails, open_ stays false: SQLite then commits each write by itself, and the next
    // Open tries again.
    if (!open_) open_ = store_.Begin();
    if (!pass_.isActive()) pass_.start();
}

void ReplyBatch::Hold(HttpResponse&& response, Send send) {
    held_.push_back({std::move(response), std::move(send)});
    Open();
}

void ReplyBatch::Commit() {
    pass_.stop();
    std::vector<std::function<void()>> steps;
    // The steps run before the transaction is closed, so their writes join it.
    steps.swap(steps_);
    for (const auto& step : steps) step();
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
    // Emptied before sending, so that a reply held during a send goes to the next batch.
    held.swap(held_);
    for (Held& each : held) each.send(kept ? std::move(each.response) : NotKeptReply());
}

}  // namespace lab
