#include "content/card.h"
#include "core/text.h"
#include "http/replies.h"
#include "http/routes.h"
#include "storage/card_finder.h"

namespace {

constexpr size_t kMaxQueryChars = 200;

// A card of the content found by what was typed, with its article and, for a verb, its forms.
void lookup(AppContext& app, const httplib::Request& req, httplib::Response& res) {
    if (!req.has_param("q"))
        return sendError(res, 400, "Missing \"q\"");
    const std::string q = trim(req.get_param_value("q"));
    if (codePointCount(q) > kMaxQueryChars)
        return sendError(res, 400, "\"q\" is longer than " + std::to_string(kMaxQueryChars) + " characters");
    const Card* card = app.catalogue.lookup(q);
    if (!card)
        return sendJson(res, Json{{"card", nullptr}});
    Json out = Json{{"card", deckCardJson(*card, articleOf(*card, false))}};
    if (card->conj.is_object())
        out["conj"] = card->conj;
    sendJson(res, out);
}

void entry(AppContext& app, const httplib::Request& req, httplib::Response& res) {
    const std::string id = req.matches[1];
    auto db = app.db.connection();
    const auto card = findCard(*db, app.catalogue, id);
    if (!card)
        return sendError(res, 404, "Unknown card: " + id);
    const bool russian = req.get_param_value("ui") == "ru";
    sendJson(res, Json{{"entry", articleOf(*card, russian)}});
}

// This server has no encyclopaedia: both summaries are absent.
void wiki(AppContext& app, const httplib::Request& req, httplib::Response& res) {
    const std::string id = req.matches[1];
    auto db = app.db.connection();
    if (!findCard(*db, app.catalogue, id))
        return sendError(res, 404, "Unknown card: " + id);
    sendJson(res, Json{{"en", nullptr}, {"pt", nullptr}});
}

} // namespace

void addDictionaryRoutes(httplib::Server& server, AppContext& app) {
    server.Get("/api/lookup", [&app](const auto& req, auto& res) { lookup(app, req, res); });
    server.Get(R"(/api/entry/([^/]+))", [&app](const auto& req, auto& res) { entry(app, req, res); });
    server.Get(R"(/api/wiki/([^/]+))", [&app](const auto& req, auto& res) { wiki(app, req, res); });
}
