/*
 * Opens the database in the data folder and picks or creates the account inside one write
 * transaction. It then stores the SHA-256 of a fresh device token for that account and prints the
 * token. Messages for the operator go to stderr and only the token goes to stdout, so the output
 * can be piped.
 */
#include "cli/link_command.h"

#include "auth/tokens.h"
#include "storage/data_folder.h"
#include "storage/database.h"

#include <iostream>

namespace {

std::string describe(const accounts::Summary& account) {
    std::string courses;
    // Course names are joined with commas: {"pt","es"} gives "pt,es".
    for (const auto& course : account.courses)
        courses += (courses.empty() ? "" : ",") + course;
    return "  account " + std::to_string(account.id) + " (" + (courses.empty() ? "no course" : courses) +
           "), made " + isoUtc(account.createdAt) + ", " + std::to_string(account.answers) + " answers";
}

} // namespace

int runLink(const CommandLine& line) {
    preparePrivateDataFolder(line.dataDir);
    Database database(line.dataDir / "tovira.db");
    auto db = database.connection();
    const Clock clock;

    // Choosing or creating the account and adding the token hash share this transaction. Each
    // early return leaves before commit.
    Database::WriteTransaction tx(database, *db);
    AccountId account = 0;
    if (line.account) {
        if (!accounts::exists(*db, *line.account)) {
            std::cerr << "tovira-server link: there is no account " << *line.account << "\n";
            return 1;
        }
        account = *line.account;
    } else {
        const auto all = accounts::list(*db);
        // With several accounts none is guessed; each is listed with its courses, creation time
        // and answer count so the operator can pick one.
        if (all.size() > 1) {
            std::cerr << "tovira-server link: there are several accounts; name one with --account ID:\n";
            for (const auto& summary : all)
                std::cerr << describe(summary) << "\n";
            return 1;
        }
        if (all.empty()) {
            // An empty database gets one new account for the course pt.
            account = accounts::create(*db, {"pt"}, clock.now());
            std::cerr << "No account yet: made account " << account << " for the course pt.\n";
        } else {
            account = all.front().id;
        }
    }
    const std::string token = newDeviceToken();
    // Only the hash is stored; the plain token exists only in what this command prints.
    accounts::addTokenHash(*db, account, tokenHash(token), clock.now());
    tx.commit();

    std::cerr << "Pairing code for account " << account
              << " (paste it into the app's pairing dialog; it is a device token, keep it private):\n";
    std::cout << token << std::endl;
    return 0;
}
