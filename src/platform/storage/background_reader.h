#pragma once
// Reading a database file off the window's thread: each read runs on a thread of its own,
// on a read-only connection of its own, so the window stays responsive and its own
// connection is never shared between threads. A newer read supersedes an older one: the
// older is interrupted and what it found is never delivered.
#include <QObject>
#include <QPointer>
#include <QString>
#include <atomic>
#include <functional>
#include <memory>
#include <thread>
#include <vector>

#include "platform/engine_error.h"

namespace tobrin {

class Database;

class BackgroundReader {
  public:
    // What a read hands back: run on the receiver's thread once the read is done.
    using Delivery = std::function<void()>;
    // Runs on the reader's thread with the file open read-only; returns the delivery.
    using Read = std::function<Delivery(Database&)>;
    using Failed = std::function<void(const EngineError&)>;

    // Deliveries run on receiver's thread, and never once it is gone.
    explicit BackgroundReader(QObject* receiver);
    // Interrupts the read that runs and waits for its thread.
    ~BackgroundReader();
    BackgroundReader(const BackgroundReader&) = delete;
    BackgroundReader& operator=(const BackgroundReader&) = delete;

    // Starts reading path; the read that ran before is cancelled. An EngineError (the file
    // cannot be opened, a statement fails) goes to `failed` instead of the delivery.
    void start(const QString& path, Read read, Failed failed);
    // Interrupts the running read; nothing of it is delivered. The file is let go soon after.
    void cancel();
    // A read has been started and neither delivered nor cancelled.
    bool is_reading() const;

  private:
    struct Shared;
    struct Worker {
        std::thread thread;
        std::shared_ptr<std::atomic<bool>> done;
    };
    // Joins the threads whose reads have ended (a cancelled one ends at its next step).
    void join_finished();

    QPointer<QObject> m_receiver;
    std::shared_ptr<Shared> m_shared;
    std::vector<Worker> m_workers;
};

}  // namespace tobrin
