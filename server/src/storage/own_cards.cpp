/*
 * Stores the cards learners add themselves in own_cards and rebuilds Card values from its rows.
 * add deduplicates by term within one account's course. find looks a card up by id alone and
 * returns its owner for the caller to check. list returns one account's cards in a course. Every
 * card built here is placed in the own-card unit.
 */
#include "storage/own_cards.h"

#include "auth/tokens.h"
#include "core/curriculum.h"

#include <SQLiteCpp/Statement.h>

namespace own_cards {

namespace {

// Only id, course, unit, term and trans are set; every other Card field keeps its default.
Card cardOf(std::string id, std::string course, std::string term, std::string trans) {
    Card card;
    card.id = std::move(id);
    card.course = std::move(course);
    card.unit = std::string(kMineUnit);
    card.term = std::move(term);
    card.trans = std::move(trans);
    return card;
}

} // namespace

std::string add(SQLite::Database& db, AccountId account, const std::string& course, const std::string& term,
                const std::string& trans, Seconds now) {
    SQLite::Statement existing(db,
                               "SELECT id FROM own_cards WHERE account_id = ? AND course = ? AND term = ?");
    existing.bind(1, static_cast<int64_t>(account));
    existing.bind(2, course);
    existing.bind(3, term);
    // If this account already added the term to this course, that card's id is returned and its
    // trans is left unchanged.
    if (existing.executeStep())
        return existing.getColumn(0).getString();

    // The id joins the course, the own-card unit and the hex from randomHex(8), so it cannot be
    // derived from other ids.
    const std::string id = course + "-" + std::string(kMineUnit) + "-" + randomHex(8);
    SQLite::Statement insert(db, "INSERT INTO own_cards (id, account_id, course, term, trans, created_at) "
                                 "VALUES (?, ?, ?, ?, ?, ?)");
    insert.bind(1, id);
    insert.bind(2, static_cast<int64_t>(account));
    insert.bind(3, course);
    insert.bind(4, term);
    insert.bind(5, trans);
    insert.bind(6, static_cast<int64_t>(now));
    insert.exec();
    return id;
}

std::optional<Owned> find(SQLite::Database& db, const std::string& id) {
    SQLite::Statement query(db, "SELECT account_id, course, term, trans FROM own_cards WHERE id = ?");
    query.bind(1, id);
    if (!query.executeStep())
        return std::nullopt;
    // Column 0 is the owner, returned beside the card so callers can reject another account's
    // card.
    return Owned{cardOf(id, query.getColumn(1).getString(), query.getColumn(2).getString(),
                        query.getColumn(3).getString()),
                 query.getColumn(0).getInt64()};
}

std::vector<Card> list(SQLite::Database& db, AccountId account, const std::string& course) {
    SQLite::Statement query(db, "SELECT id, term, trans FROM own_cards WHERE account_id = ? AND course = ? "
                                "ORDER BY created_at, rowid");
    query.bind(1, static_cast<int64_t>(account));
    query.bind(2, course);
    std::vector<Card> out;
    while (query.executeStep())
        out.push_back(cardOf(query.getColumn(0).getString(), course, query.getColumn(1).getString(),
                             query.getColumn(2).getString()));
    return out;
}

} // namespace own_cards
