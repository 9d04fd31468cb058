#pragma once

#include <SQLiteCpp/Database.h>

// Brings a database to the current schema version, one step at a time inside one transaction.
// Refuses a file written by a newer server.
void migrate(SQLite::Database& db);

[[nodiscard]] int currentSchemaVersion();
