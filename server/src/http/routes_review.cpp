/*
 * Registers the review endpoints. GET /api/next picks the account's next card in a course and says
 * whether it is new. POST /api/answer records a grade for a card and returns when the card is due
 * again, with its stability and difficulty.
 */
#include "content/card.h"
#include "http/body_fields.h"
#include "http/replies.h"
#include "http/routes.h"

namespace {

constexpr size_t kMaxIdChars = 200;
constexpr size_t kMaxExerciseChars = 64;
constexpr size_t kMaxAnswerIdChars = 100;

void next(AppContext& app, const httplib::Request& req, httplib::Response& res) {
    const auto account = requireAccount(req, res, app.db);
    if (!account)
        return;
    const auto course = requireCourseParam(req, res);
    if (!course)
        return;
    const auto picked = app.review.next(*account, *course);
    // When no card is picked, the answer is a null card with isNew false rather than an error.
    if (!picked)
        return sendJson(res, Json{{"card", nullptr}, {"isNew", false}});
    sendJson(res, Json{{"card", deckCardJson(picked->card)}, {"isNew", picked->isNew}});
}

void answer(AppContext& app, const httplib::Request& req, httplib::Response& res) {
    const auto account = requireAccount(req, res, app.db);
    if (!account)
        return;
    const auto body = requireJsonObject(req, res);
    if (!body)
        return;
    BodyFields fields(*body);
    const std::string cardId = fields.text("card_id", kMaxIdChars);
    // The bounds 1 to 4 go to BodyFields, so a grade outside them is refused through fields.ok()
    // below.
    const auto grade = static_cast<int>(fields.integer("grade", 1, 4));
    const std::string exercise = fields.text("exercise", kMaxExerciseChars);
    const auto answerId = fields.optionalText("answer_id", kMaxAnswerIdChars);
    if (!fields.ok())
        return sendError(res, 400, fields.error());

    using Kind = ReviewService::Outcome::Kind;
    // answer_id is optional. An id already used for an answer to another card gives 409, and any
    // other outcome is sent as the card's new schedule.
    const auto outcome = app.review.answer(*account, cardId, grade, exercise, answerId);
    if (outcome.kind == Kind::UnknownCard)
        return sendError(res, 404, "Unknown card: " + cardId);
    if (outcome.kind == Kind::IdTaken)
        return sendError(res, 409, "This answer_id was already used for an answer to another card");
    sendJson(res, Json{{"due", isoUtc(outcome.due)},
                       {"card_id", cardId},
                       {"stability", outcome.memory.stability},
                       {"difficulty", outcome.memory.difficulty}});
}

} // namespace

void addReviewRoutes(httplib::Server& server, AppContext& app) {
    server.Get("/api/next", [&app](const auto& req, auto& res) { next(app, req, res); });
    server.Post("/api/answer", [&app](const auto& req, auto& res) { answer(app, req, res); });
}
