/*
 * Answers GET /api/conjugate from the shared verb table in three modes. ?list gives every verb
 * that has a gloss. ?form= gives each verb, tense and person that a written form can be. ?v= gives
 * one infinitive's full conjugation. The file also provides conjugationOf and articleWithForms for
 * other routes; they attach a verb's conjugation to a card's article.
 */
#include "http/replies.h"
#include "http/routes_language.h"

namespace {

void list(const VerbTable& verbs, httplib::Response& res) {
    Json out = Json::array();
    for (const Verb& verb : verbs.verbs())
        if (!verb.gloss.empty())
            out.push_back(Json{{"inf", verb.inf}, {"gloss", verb.gloss}});
    sendJson(res, Json{{"verbs", std::move(out)}});
}

void forms(const VerbTable& verbs, const std::string& form, httplib::Response& res) {
    Json matches = Json::array();
    for (const FormReading& reading : verbs.readings(form))
        matches.push_back(Json{{"verb", reading.verb->inf},
                               {"gloss", reading.verb->gloss},
                               {"tense", reading.tense},
                               {"person", reading.person}});
    sendJson(res, Json{{"matches", std::move(matches)}});
}

void conjugation(const VerbTable& verbs, const std::string& infinitive, httplib::Response& res) {
    const Verb* verb = verbs.find(infinitive);
    if (!verb)
        return sendError(res, 404, "\"" + infinitive + "\" is not a verb this server can conjugate");
    sendJson(res, Json{{"verb", verb->inf}, {"gloss", verb->gloss}, {"conj", verb->conj}});
}

void conjugate(AppContext& app, const httplib::Request& req, httplib::Response& res) {
    const VerbTable& verbs = app.language.verbs();
    const bool wantsList = req.has_param("list");
    // ?v wins over ?form when both are sent. ?list may come with either one: the word is still
    // checked, but only the list is answered.
    const char* key = req.has_param("v") ? "v" : req.has_param("form") ? "form" : nullptr;
    if (!wantsList && !key)
        return sendError(res, 400, "Ask for ?list, ?form= or ?v=");
    std::optional<std::string> text;
    if (key) {
        text = requireQueryText(req, res, key);
        if (!text)
            return;
        if (text->find('/') != std::string::npos)
            return sendError(res, 400, std::string("\"") + key + "\" must be one word, without a slash");
    }
    // The request is checked before the table is, so bad input gets 400 even on a server that
    // built no verb table.
    if (!app.language.hasVerbs())
        return sendError(res, 503, "The verb table has not been built on this server");
    if (wantsList)
        return list(verbs, res);
    if (std::string(key) == "form")
        return forms(verbs, *text, res);
    conjugation(verbs, *text, res);
}

} // namespace

Json conjugationOf(const AppContext& app, const Card& card) {
    // Only verb cards, or cards carrying their own conjugation object, get a table; any other card
    // gets a null Json.
    if (card.pos != "verb" && !card.conj.is_object())
        return Json();
    // The table's entry is used only when its infinitive equals the card's term exactly, so a
    // match under a different infinitive is ignored. The card's own conj, if it is an object, is
    // the fallback.
    if (const Verb* verb = app.language.verbs().find(card.term); verb && verb->inf == card.term)
        return verb->conj;
    return card.conj.is_object() ? card.conj : Json();
}

Json articleWithForms(const AppContext& app, const Card& card, bool russian) {
    Json article = articleOf(card, russian);
    // The conjugation is added only when both it and the article are objects; otherwise the
    // article is returned exactly as articleOf built it.
    if (Json conj = conjugationOf(app, card); conj.is_object() && article.is_object())
        article["conj"] = std::move(conj);
    return article;
}

void addVerbRoutes(httplib::Server& server, AppContext& app) {
    server.Get("/api/conjugate", [&app](const auto& req, auto& res) { conjugate(app, req, res); });
}
