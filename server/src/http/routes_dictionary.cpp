#include "content/card.h"
#include "core/text.h"
#include "http/replies.h"
#include "http/routes.h"
#include "http/routes_language.h"
#include "storage/card_finder.h"

namespace {

// The card of a typed word: by its term or a form the content names, else by a form of a verb
// the verb table knows ("pus" finds the card of "pôr").
const Card* cardFor(const AppContext& app, const std::string& q) {
    if (const Card* card = app.catalogue.lookup(q))
        return card;
    for (const FormReading& reading : app.language.verbs().readings(q))
        if (const Card* card = app.catalogue.lookup(reading.verb->inf))
            return card;
    return nullptr;
}

// A card of the content found by what was typed, with its article and, for a verb, its forms.
void lookup(AppContext& app, const httplib::Request& req, httplib::Response& res) {
    const auto q = requireQueryText(req, res, "q");
    if (!q)
        return;
    const Card* card = cardFor(app, *q);
    if (!card)
        return sendJson(res, Json{{"card", nullptr}});
    Json out = Json{{"card", deckCardJson(*card, articleWithForms(app, *card, false))}};
    if (Json conj = conjugationOf(app, *card); conj.is_object())
        out["conj"] = std::move(conj);
    sendJson(res, out);
}

void entry(AppContext& app, const httplib::Request& req, httplib::Response& res) {
    const std::string id = req.matches[1];
    auto db = app.db.connection();
    const auto card = findCard(*db, app.catalogue, id);
    if (!card)
        return sendError(res, 404, "Unknown card: " + id);
    const bool russian = req.get_param_value("ui") == "ru";
    sendJson(res, Json{{"entry", articleWithForms(app, *card, russian)}});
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
    addWordRoutes(server, app);
    addVerbRoutes(server, app);
    addPackRoutes(server, app);
}
