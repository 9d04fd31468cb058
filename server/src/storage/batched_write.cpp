#include "storage/database.h"

void Database::writeBatched(const std::function<void(SQLite::Database&)>& write) {
    QueuedWrite mine{write, nullptr, false};
    std::unique_lock lock(m_queueMutex);
    m_queue.push_back(&mine);
    // The first writer to find no commit running commits everything queued so far, its own
    // write among it; the others wait for that commit, or take the next one.
    while (!mine.done) {
        if (m_committing) {
            m_batchDone.wait(lock);
            continue;
        }
        m_committing = true;
        std::vector<QueuedWrite*> batch;
        batch.swap(m_queue);
        lock.unlock();
        commitBatch(batch);
        lock.lock();
        for (QueuedWrite* queued : batch)
            queued->done = true;
        m_committing = false;
        m_batchDone.notify_all();
    }
    if (mine.error)
        std::rethrow_exception(mine.error);
}

void Database::commitBatch(const std::vector<QueuedWrite*>& batch) {
    try {
        auto db = connection();
        WriteTransaction tx(*this, *db);
        for (QueuedWrite* queued : batch) {
            db->exec("SAVEPOINT queued_write");
            try {
                queued->write(*db);
            } catch (...) {
                queued->error = std::current_exception();
                db->exec("ROLLBACK TO queued_write");
            }
            db->exec("RELEASE queued_write");
        }
        tx.commit();
    } catch (...) {
        // Nothing of the batch is stored: every write in it fails, even one that ran cleanly.
        for (QueuedWrite* queued : batch)
            queued->error = std::current_exception();
    }
}
