/*
 * Registers the account endpoints. POST /api/device creates an account for the listed courses and
 * hands back a new device token. GET /api/progress reports an account's courses and how many
 * review rows it has.
 */
#include "auth/tokens.h"
#include "core/curriculum.h"
#include "core/text.h"
#include "http/body_fields.h"
#include "http/replies.h"
#include "http/routes.h"
#include "storage/accounts.h"

#include <SQLiteCpp/Statement.h>

#include <algorithm>
#include <sstream>

namespace {

// "pt,en" → {"pt", "en"}; none when a part is not a course.
std::optional<std::vector<std::string>> parseCourses(const std::string& text) {
    // Each part is trimmed and repeats are dropped, so "pt, en,pt" gives {"pt", "en"}. An empty
    // text yields no parts, which gives none.
    std::vector<std::string> out;
    std::stringstream parts(text);
    std::string part;
    while (std::getline(parts, part, ',')) {
        part = trim(part);
        if (!isCourse(part))
            return std::nullopt;
        if (std::find(out.begin(), out.end(), part) == out.end())
            out.push_back(part);
    }
    if (out.empty())
        return std::nullopt;
    return out;
}

void createDevice(AppContext& app, const httplib::Request& req, httplib::Response& res) {
    const auto body = requireJsonObject(req, res);
    if (!body)
        return;
    BodyFields fields(*body);
    const std::string text = fields.text("courses", 64);
    if (!fields.ok())
        return sendError(res, 400, fields.error());
    const auto courses = parseCourses(text);
    if (!courses)
        return sendError(res, 400, "\"courses\" must list pt and/or en, separated by commas");

    // Only the token's hash is stored; the token itself is sent back only in this answer.
    const std::string token = newDeviceToken();
    auto db = app.db.connection();
    // The account and its token hash are written in one transaction, which is committed before the
    // token is sent.
    Database::WriteTransaction tx(app.db, *db);
    const AccountId account = accounts::create(*db, *courses, app.clock.now());
    accounts::addTokenHash(*db, account, tokenHash(token), app.clock.now());
    tx.commit();
    sendJson(res, Json{{"token", token}});
}

void progress(AppContext& app, const httplib::Request& req, httplib::Response& res) {
    const auto account = requireAccount(req, res, app.db);
    if (!account)
        return;
    auto db = app.db.connection();
    // Counts the account's rows in reviews across all its courses; this count is sent as
    // "answers".
    SQLite::Statement count(*db, "SELECT COUNT(*) FROM reviews WHERE account_id = ?");
    count.bind(1, static_cast<int64_t>(*account));
    count.executeStep();
    sendJson(res, Json{{"account", *account},
                       {"courses", accounts::courses(*db, *account)},
                       {"answers", count.getColumn(0).getInt64()}});
}

} // namespace

void addAccountRoutes(httplib::Server& server, AppContext& app) {
    server.Post("/api/device", [&app](const auto& req, auto& res) { createDevice(app, req, res); });
    server.Get("/api/progress", [&app](const auto& req, auto& res) { progress(app, req, res); });
}
