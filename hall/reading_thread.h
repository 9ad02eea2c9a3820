// The hall's readings of attempts, on a thread of their own so that a slow
// folder (a network share) never holds up the window.
#pragma once

#include <QObject>
#include <QThread>
#include <memory>

#include "hall/attempts_reader.h"

namespace hall {

class ReadingThread : public QObject {
    Q_OBJECT

  public:
    ReadingThread();
    // Waits for the reading under way.
    ~ReadingThread() override;
    ReadingThread(const ReadingThread&) = delete;
    ReadingThread& operator=(const ReadingThread&) = delete;

    // Reads on the thread; `read` comes on this object's thread with each
    // step asked for and once done. Requests are read one after the other, in order.
    void Start(ReadingRequest request);

  signals:
    void read(std::shared_ptr<hall::Reading> reading);

  private:
    QThread thread_;
    QObject* worker_;        // lives on thread_, which deletes it
    AttemptsReader reader_;  // used on thread_ only
};

}  // namespace hall
