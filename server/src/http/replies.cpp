/*
 * Shared helpers that write JSON answers and check a request's token, body and course. Each
 * require function either returns the value or has already written a 4xx JSON error into the
 * response, so a handler that gets none just returns.
 */
#include "http/replies.h"

#include "auth/tokens.h"
#include "core/curriculum.h"

namespace {

constexpr const char* kTokenHeader = "x-device-token";
constexpr size_t kMaxTokenLength = 200;

// An empty or over-long token gives no account without touching the database. Any other token is
// hashed, and only the hash is looked up.
std::optional<AccountId> accountOf(const httplib::Request& req, Database& db) {
    const std::string token = req.get_header_value(kTokenHeader);
    if (token.empty() || token.size() > kMaxTokenLength)
        return std::nullopt;
    auto connection = db.connection();
    return accounts::byTokenHash(*connection, tokenHash(token));
}

} // namespace

void sendJson(httplib::Response& res, const Json& body, int status) {
    res.status = status;
    // Replacement characters rather than an exception for text that is not valid UTF-8.
    res.set_content(body.dump(-1, ' ', false, Json::error_handler_t::replace),
                    "application/json; charset=utf-8");
}

void sendError(httplib::Response& res, int status, const std::string& message) {
    sendJson(res, Json{{"error", message}}, status);
}

bool sendsToken(const httplib::Request& req) {
    return req.has_header(kTokenHeader) && !req.get_header_value(kTokenHeader).empty();
}

std::optional<AccountId> requireAccount(const httplib::Request& req, httplib::Response& res, Database& db) {
    // A missing token and an unknown token get different 401 texts, so the client can tell "pair
    // first" from "pair again".
    if (!sendsToken(req)) {
        sendError(res, 401, "Not paired: this request needs a device token (send /link to the bot)");
        return std::nullopt;
    }
    auto account = accountOf(req, db);
    if (!account)
        sendError(res, 401, "Unknown device token: pair again (send /link to the bot)");
    return account;
}

std::optional<AccountId> optionalAccount(const httplib::Request& req, Database& db) {
    return accountOf(req, db);
}

std::optional<Json> requireJsonObject(const httplib::Request& req, httplib::Response& res) {
    // Parsing with exceptions off yields a discarded value instead of throwing on bad input.
    Json body = Json::parse(req.body, nullptr, false);
    if (body.is_discarded()) {
        sendError(res, 400, "The request body is not valid JSON");
        return std::nullopt;
    }
    if (!body.is_object()) {
        sendError(res, 400, "The request body must be a JSON object");
        return std::nullopt;
    }
    return body;
}

std::optional<std::string> requireCourseParam(const httplib::Request& req, httplib::Response& res) {
    if (!req.has_param("course")) {
        sendError(res, 400, "Missing \"course\" (pt or en)");
        return std::nullopt;
    }
    std::string course = req.get_param_value("course");
    if (!isCourse(course)) {
        sendError(res, 400, "Unknown course: use pt or en");
        return std::nullopt;
    }
    return course;
}
