#include "http/body_fields.h"
#include "http/replies.h"
#include "http/routes.h"

namespace {

constexpr size_t kMaxReadChars = 20000;

} // namespace

void addReadRoutes(httplib::Server& server, AppContext& app) {
    server.Post("/api/read", [&app](const httplib::Request& req, httplib::Response& res) {
        const auto body = requireJsonObject(req, res);
        if (!body)
            return;
        BodyFields fields(*body);
        // Kept as sent: the app shows the answer's text and finds the words in it.
        const std::string text = fields.text("text", kMaxReadChars);
        if (!fields.ok())
            return sendError(res, 400, fields.error());
        if (!app.reading.ready())
            return sendError(res, 503, "The Portuguese analyser is not installed on this server");
        // Without a token every word is new; an unknown token is refused rather than read as none,
        // which would show a learner's known words as new.
        std::optional<AccountId> account;
        if (sendsToken(req)) {
            account = requireAccount(req, res, app.db);
            if (!account)
                return;
        }
        const std::string caller =
            account ? "account " + std::to_string(*account) : "address " + req.remote_addr;
        if (!app.readLimit.take(caller, app.clock.now()))
            return sendError(res, 429,
                             "The free limit of " + std::to_string(app.readLimit.perDay()) +
                                 " texts a day is used up; try again tomorrow");
        sendJson(res, app.reading.analyse(body->at("text").get<std::string>(), account));
    });
}
