/*
 * Stores each account's open coach session as a row of coach_sessions keyed by account id. history
 * and corrections are saved as JSON text. get reads the row back, while put and remove write
 * inside the database's write transaction. A session therefore survives between requests and
 * restarts.
 */
#include "coach/coach_store.h"

#include <SQLiteCpp/Statement.h>

CoachStore::CoachStore(Database& db)
    : m_db(db) {}

std::optional<CoachSession> CoachStore::get(AccountId account) {
    auto connection = m_db.connection();
    SQLite::Statement query(*connection, "SELECT course, scenario, level, node, history, corrections "
                                         "FROM coach_sessions WHERE account_id = ?");
    query.bind(1, static_cast<int64_t>(account));
    // No row means no open session.
    if (!query.executeStep())
        return std::nullopt;
    CoachSession session{query.getColumn(0).getString(), query.getColumn(1).getString(),
                         query.getColumn(2).getString(), query.getColumn(3).getString()};
    // Parsing does not throw. Malformed text becomes a discarded value, which is reset to an empty
    // array below, so a damaged row gives a session with no history instead of an error.
    session.history = Json::parse(query.getColumn(4).getString(), nullptr, false);
    session.corrections = Json::parse(query.getColumn(5).getString(), nullptr, false);
    if (!session.history.is_array())
        session.history = Json::array();
    if (!session.corrections.is_array())
        session.corrections = Json::array();
    return session;
}

void CoachStore::put(AccountId account, const CoachSession& session) {
    auto connection = m_db.connection();
    Database::WriteTransaction transaction(m_db, *connection);
    // INSERT OR REPLACE lets put serve both a new session and an update of an existing one.
    SQLite::Statement insert(*connection, "INSERT OR REPLACE INTO coach_sessions "
                                          "(account_id, course, scenario, level, node, history, corrections) "
                                          "VALUES (?, ?, ?, ?, ?, ?, ?)");
    insert.bind(1, static_cast<int64_t>(account));
    insert.bind(2, session.course);
    insert.bind(3, session.scenario);
    insert.bind(4, session.level);
    insert.bind(5, session.node);
    insert.bind(6, session.history.dump());
    insert.bind(7, session.corrections.dump());
    insert.exec();
    transaction.commit();
}

void CoachStore::remove(AccountId account) {
    auto connection = m_db.connection();
    Database::WriteTransaction transaction(m_db, *connection);
    SQLite::Statement erase(*connection, "DELETE FROM coach_sessions WHERE account_id = ?");
    erase.bind(1, static_cast<int64_t>(account));
    erase.exec();
    transaction.commit();
}
