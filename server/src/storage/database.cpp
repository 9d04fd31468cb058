#include "storage/database.h"

#include "storage/schema.h"

namespace {

constexpr int kBusyTimeoutMs = 15000;

} // namespace

Database::Database(std::filesystem::path file)
    : m_file(std::move(file)) {
    auto first = open();
    // WAL is a property of the file: set once, it holds for every later connection.
    first->exec("PRAGMA journal_mode = WAL");
    migrate(*first);
    m_idle.push_back(std::move(first));
}

std::unique_ptr<SQLite::Database> Database::open() const {
    auto db =
        std::make_unique<SQLite::Database>(m_file.string(), SQLite::OPEN_READWRITE | SQLite::OPEN_CREATE);
    db->setBusyTimeout(kBusyTimeoutMs);
    db->exec("PRAGMA foreign_keys = ON");
    // An acknowledged answer must survive a crash of the machine, not only of the process.
    db->exec("PRAGMA synchronous = FULL");
    return db;
}

Database::Lease Database::connection() {
    {
        std::lock_guard lock(m_mutex);
        if (!m_idle.empty()) {
            auto db = std::move(m_idle.back());
            m_idle.pop_back();
            return Lease(*this, std::move(db));
        }
    }
    return Lease(*this, open());
}

void Database::giveBack(std::unique_ptr<SQLite::Database> connection) {
    std::lock_guard lock(m_mutex);
    m_idle.push_back(std::move(connection));
}

Database::Lease::Lease(Database& owner, std::unique_ptr<SQLite::Database> connection)
    : m_owner(owner)
    , m_connection(std::move(connection)) {}

Database::Lease::~Lease() {
    if (m_connection)
        m_owner.giveBack(std::move(m_connection));
}

Database::WriteTransaction::WriteTransaction(Database& owner, SQLite::Database& connection)
    : m_lock(owner.m_writeMutex)
    , m_transaction(connection, SQLite::TransactionBehavior::IMMEDIATE) {}
