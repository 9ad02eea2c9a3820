// Group commit: the replies of the requests read in one pass of the event
// loop wait while the database's writes they made stay in one open
// transaction; once the pass is over, one commit (one sync of the
// write-ahead journal) makes all of them durable, and only then do the
// replies go out. So every answer is on the disk before its reply, at one
// sync per batch instead of one per answer.
#pragma once

#include <QTimer>
#include <functional>
#include <vector>

#include "lab/http_response.h"
#include "lab/lab_store.h"

namespace lab {

class ReplyBatch {
  public:
    // failed: called when a commit fails, after its rollback, so that what
    // is kept in memory is read again from the database.
    ReplyBatch(LabStore& store, std::function<void()> failed);
    ~ReplyBatch() { Commit(); }
    ReplyBatch(const ReplyBatch&) = delete;
    ReplyBatch& operator=(const ReplyBatch&) = delete;

    // Before a request's writes: opens the batch's transaction if none is.
    void Open();
    // The reply is sent after the batch's commit; 503 if it fails.
    using Send = std::function<void(HttpResponse&&)>;
    void Hold(HttpResponse&& response, Send send);
    // Done at the commit, before it, in the batch's transaction.
    void BeforeCommit(std::function<void()> step) { steps_.push_back(std::move(step)); }
    // Commits, and sends the replies held.
    void Commit();

  private:
    struct Held {
        HttpResponse response;
        Send send;
    };

    LabStore& store_;
    std::function<void()> failed_;
    bool open_ = false;
    // At zero, it fires once the requests already read are handled.
    QTimer pass_;
    std::vector<Held> held_;
    std::vector<std::function<void()>> steps_;
};

}  // namespace lab
