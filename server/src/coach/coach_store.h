#pragma once

#include "core/json.h"
#include "storage/accounts.h"
#include "storage/database.h"

#include <optional>
#include <string>

// The open scene of each account, in the database so that a restart keeps the conversation.
// One scene per account: opening another replaces it.
struct CoachSession {
    std::string course;
    std::string scenario;
    std::string level;
    std::string node;                 // the intent last answered; empty at the opening
    Json history = Json::array();     // [{"role": "coach"|"learner", "text"}]
    Json corrections = Json::array(); // the notes given, in order
};

class CoachStore {
public:
    explicit CoachStore(Database& db);

    [[nodiscard]] std::optional<CoachSession> get(AccountId account);
    void put(AccountId account, const CoachSession& session);
    void remove(AccountId account);

private:
    Database& m_db;
};
