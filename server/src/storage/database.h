#pragma once

#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Transaction.h>

#include <condition_variable>
#include <exception>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

// The server's one SQLite file. Opening it creates it when missing and brings its schema up to
// date (PRAGMA user_version). Request threads borrow connections from a small pool; WAL lets
// readers run beside the one writer. Writers of this process queue on a mutex (SQLite's own
// busy wait sleeps in growing steps, which makes for slow outliers under load), then take
// SQLite's write lock up front (BEGIN IMMEDIATE); another process, such as `link`, is waited for
// up to the busy time-out.
class Database {
public:
    explicit Database(std::filesystem::path file);
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    // A connection for the holder's thread; it goes back to the pool when the lease ends.
    class Lease {
    public:
        Lease(Database& owner, std::unique_ptr<SQLite::Database> connection);
        Lease(Lease&&) = default;
        Lease& operator=(Lease&&) = delete;
        ~Lease();
        SQLite::Database& operator*() { return *m_connection; }
        SQLite::Database* operator->() { return m_connection.get(); }

    private:
        Database& m_owner;
        std::unique_ptr<SQLite::Database> m_connection;
    };

    [[nodiscard]] Lease connection();

    // A write transaction on a leased connection; rolled back unless committed.
    class WriteTransaction {
    public:
        WriteTransaction(Database& owner, SQLite::Database& connection);
        void commit() { m_transaction.commit(); }

    private:
        std::unique_lock<std::mutex> m_lock;
        SQLite::Transaction m_transaction;
    };

    // Runs `write` in a write transaction shared with the writes that queued meanwhile, and
    // returns once that transaction is committed (or rethrows what `write` or the commit threw).
    // Many small writes then cost one commit, and so one flush to disk, between them. Each write
    // runs in a savepoint of its own: one that throws is undone alone.
    void writeBatched(const std::function<void(SQLite::Database&)>& write);

    [[nodiscard]] const std::filesystem::path& file() const { return m_file; }

private:
    struct QueuedWrite {
        const std::function<void(SQLite::Database&)>& write;
        std::exception_ptr error;
        bool done = false;
    };

    [[nodiscard]] std::unique_ptr<SQLite::Database> open() const;
    void giveBack(std::unique_ptr<SQLite::Database> connection);
    void commitBatch(const std::vector<QueuedWrite*>& batch);

    std::filesystem::path m_file;
    std::mutex m_mutex;
    std::mutex m_writeMutex;
    std::vector<std::unique_ptr<SQLite::Database>> m_idle;

    std::mutex m_queueMutex;
    std::condition_variable m_batchDone;
    std::vector<QueuedWrite*> m_queue;
    bool m_committing = false;
};
