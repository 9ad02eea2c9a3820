/*
 * Runs each request on a worker object's thread and brings what comes of it back to this object's
 * thread as a signal, with a queued call in both directions.
 */
#include "hall/reading_thread.h"

#include <utility>

namespace hall {

ReadingThread::ReadingThread() : worker_(new QObject) {
    thread_.setObjectName(QStringLiteral("hall-reading"));
    worker_->moveToThread(&thread_);
    connect(&thread_, &QThread::finished, worker_, &QObject::deleteLater);
    thread_.start();
}

ReadingThread::~ReadingThread() {
    thread_.quit();
    // A job uses reader_ and this, so the members must not go before the thread has ended.
    thread_.wait();
}

void ReadingThread::Start(ReadingRequest request) {
    QMetaObject::invokeMethod(
        worker_,
        [this, request = std::move(request)] {
            // Dropped with this object, should it go first.
            const auto hand = [this](std::shared_ptr<Reading> reading) {
                QMetaObject::invokeMethod(
                    this, [this, reading] { emit read(reading); }, Qt::QueuedConnection);
            };
            // The finished reading goes the same way as the steps, after them.
            hand(std::make_shared<Reading>(reader_.Read(request, hand)));
        },
        Qt::QueuedConnection);
}

}  // namespace hall
