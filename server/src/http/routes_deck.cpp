/*
 * Registers GET /api/deck, which sends a course's cards up to a limit, and POST /api/mine, which
 * adds one of the account's own cards to a course.
 */
#include "content/card.h"
#include "http/body_fields.h"
#include "http/replies.h"
#include "http/routes.h"
#include "http/routes_language.h"
#include "storage/own_cards.h"

namespace {

constexpr size_t kMaxDeckLimit = 100000;
constexpr size_t kMaxTermChars = 200;
constexpr size_t kMaxTransChars = 400;

std::optional<size_t> parseLimit(const httplib::Request& req, httplib::Response& res) {
    // Without a limit the whole deck is sent, up to kMaxDeckLimit cards.
    if (!req.has_param("limit"))
        return kMaxDeckLimit;
    const std::string text = req.get_param_value("limit");
    // At most six digits are allowed, so stoul cannot overflow. Larger values are clamped:
    // "999999" gives 100000 and "0" gives an empty list.
    if (text.empty() || text.size() > 6 || text.find_first_not_of("0123456789") != std::string::npos) {
        sendError(res, 400, "\"limit\" must be a whole number from 0 to " + std::to_string(kMaxDeckLimit));
        return std::nullopt;
    }
    return std::min<size_t>(std::stoul(text), kMaxDeckLimit);
}

// The course's cards in deck order, each with its article where the content has one, so the
// app has them offline. A request that carries a known token also gets that account's own
// cards, which close the deck as the unit "mine".
void deck(AppContext& app, const httplib::Request& req, httplib::Response& res) {
    const auto course = requireCourseParam(req, res);
    if (!course)
        return;
    const auto limit = parseLimit(req, res);
    if (!limit)
        return;
    Json cards = Json::array();
    for (const Card* card : app.catalogue.deck(*course)) {
        if (cards.size() >= *limit)
            break;
        cards.push_back(deckCardJson(*card, articleWithForms(app, *card, false)));
    }
    // The limit counts catalogue cards and own cards together, so own cards get only the room the
    // catalogue left.
    if (const auto account = optionalAccount(req, app.db); account && cards.size() < *limit) {
        auto db = app.db.connection();
        for (const auto& card : own_cards::list(*db, *account, *course)) {
            if (cards.size() >= *limit)
                break;
            // Own cards are built without an article, unlike the catalogue cards above.
            cards.push_back(deckCardJson(card));
        }
    }
    sendJson(res, Json{{"cards", cards}});
}

void addMine(AppContext& app, const httplib::Request& req, httplib::Response& res) {
    const auto account = requireAccount(req, res, app.db);
    if (!account)
        return;
    const auto body = requireJsonObject(req, res);
    if (!body)
        return;
    BodyFields fields(*body);
    const std::string term = fields.text("term", kMaxTermChars);
    const std::string trans = fields.text("trans", kMaxTransChars, true);
    const std::string course = fields.course("course");
    if (!fields.ok())
        return sendError(res, 400, fields.error());

    auto db = app.db.connection();
    // The new card and the course's addition to the account are committed together in one
    // transaction.
    Database::WriteTransaction tx(app.db, *db);
    const std::string id = own_cards::add(*db, *account, course, term, trans, app.clock.now());
    accounts::addCourse(*db, *account, course);
    tx.commit();
    sendJson(res, Json{{"id", id}});
}

} // namespace

void addDeckRoutes(httplib::Server& server, AppContext& app) {
    server.Get("/api/deck", [&app](const auto& req, auto& res) { deck(app, req, res); });
    server.Post("/api/mine", [&app](const auto& req, auto& res) { addMine(app, req, res); });
}
