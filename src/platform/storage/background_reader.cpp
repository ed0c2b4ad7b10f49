#include "platform/storage/background_reader.h"

#include <QMetaObject>
#include <mutex>

#include "platform/storage/database.h"

namespace tobrin {

// What the reader's threads and the receiver share: which read is current, and the
// connection to interrupt when it is cancelled.
struct BackgroundReader::Shared {
    std::mutex mutex;
    uint64_t current = 0;         // the read whose result is wanted
    Database* running = nullptr;  // that read's connection, while it reads
    bool delivered = true;        // the current read has delivered or been cancelled
};

BackgroundReader::BackgroundReader(QObject* receiver)
    : m_receiver(receiver), m_shared(std::make_shared<Shared>()) {}

BackgroundReader::~BackgroundReader() {
    cancel();
    for (Worker& worker : m_workers) worker.thread.join();
}

void BackgroundReader::start(const QString& path, Read read, Failed failed) {
    cancel();
    join_finished();
    uint64_t id = 0;
    {
        std::lock_guard lock(m_shared->mutex);
        id = ++m_shared->current;
        m_shared->delivered = false;
    }
    auto done = std::make_shared<std::atomic<bool>>(false);
    QPointer<QObject> receiver = m_receiver;
    std::shared_ptr<Shared> shared = m_shared;
    std::thread thread(
        [shared, receiver, id, path, done, read = std::move(read), failed = std::move(failed)] {
            // Queued to the receiver; dropped there when a newer read or a cancel came first.
            auto deliver = [&](Delivery delivery) {
                if (!receiver) return;
                QMetaObject::invokeMethod(
                    receiver.data(),
                    [shared, id, delivery = std::move(delivery)] {
                        {
                            std::lock_guard lock(shared->mutex);
                            if (shared->current != id || shared->delivered) return;
                            shared->delivered = true;
                        }
                        delivery();
                    },
                    Qt::QueuedConnection);
            };
            try {
                std::unique_ptr<Database> db = Database::open_read_only(path);
                // While it reads, the connection is the one a cancel interrupts; it is let go
                // before it closes, so a cancel never reaches a closed connection.
                struct Registration {
                    Shared& shared;
                    Database* db;
                    bool wanted = false;
                    Registration(Shared& s, uint64_t id, Database* d) : shared(s), db(d) {
                        std::lock_guard lock(shared.mutex);
                        wanted = shared.current == id;
                        if (wanted) shared.running = db;
                    }
                    ~Registration() {
                        std::lock_guard lock(shared.mutex);
                        if (shared.running == db) shared.running = nullptr;
                    }
                } registration(*shared, id, db.get());
                if (registration.wanted) deliver(read(*db));
            } catch (const EngineError& error) {
                deliver([failed, error] { failed(error); });
            }
            *done = true;
        });
    m_workers.push_back({std::move(thread), std::move(done)});
}

void BackgroundReader::cancel() {
    std::lock_guard lock(m_shared->mutex);
    ++m_shared->current;
    m_shared->delivered = true;
    if (m_shared->running) {
        m_shared->running->interrupt();
        m_shared->running = nullptr;
    }
}

bool BackgroundReader::is_reading() const {
    std::lock_guard lock(m_shared->mutex);
    return !m_shared->delivered;
}

void BackgroundReader::join_finished() {
    for (auto it = m_workers.begin(); it != m_workers.end();) {
        if (*it->done) {
            it->thread.join();
            it = m_workers.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace tobrin
