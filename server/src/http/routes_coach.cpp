/*
 * Registers the coach endpoints. GET /api/coach/scenarios lists the scenes of a course. POST
 * /api/coach stops the account's session, starts a scene or sends one line in it, and answers with
 * the coach's reply and note.
 */
#include "http/body_fields.h"
#include "http/replies.h"
#include "http/routes.h"

#include <algorithm>

namespace {

constexpr size_t kMaxLineChars = 1000;

bool isLevel(const std::string& level) {
    return std::find(std::begin(kCoachLevels), std::end(kCoachLevels), level) != std::end(kCoachLevels);
}

Json turnJson(const CoachService::Turn& turn) {
    return {{"reply", turn.reply}, {"note", turn.note}};
}

} // namespace

void addCoachRoutes(httplib::Server& server, AppContext& app) {
    server.Get("/api/coach/scenarios", [&app](const httplib::Request& req, httplib::Response& res) {
        if (!requireAccount(req, res, app.db))
            return;
        const auto course = requireCourseParam(req, res);
        if (!course)
            return;
        Json scenes = Json::array();
        for (const Scene* scene : app.coach.scenes().scenes(*course))
            scenes.push_back({{"key", scene->key}, {"label", scene->label}, {"open", scene->open}});
        sendJson(res, {{"scenarios", std::move(scenes)}});
    });

    server.Post("/api/coach", [&app](const httplib::Request& req, httplib::Response& res) {
        const auto account = requireAccount(req, res, app.db);
        if (!account)
            return;
        const auto body = requireJsonObject(req, res);
        if (!body)
            return;
        // Only the JSON value true sets a flag; an absent key, false or any other value does not.
        const auto flag = [&body](const char* key) { return body->contains(key) && body->at(key) == true; };
        // Stop is handled before any field is read, so a stop request needs no course, scenario or
        // level.
        if (flag("stop"))
            return sendJson(res, {{"recap", app.coach.stop(*account)}});

        BodyFields fields(*body);
        const std::string course = fields.course("course");
        const std::string key = fields.text("scenario", 100);
        const std::string level = fields.text("level", 20);
        // On start no message is read, so none is required; every other turn needs one of at most
        // kMaxLineChars characters.
        const bool start = flag("start");
        const std::string message = start ? "" : fields.text("message", kMaxLineChars);
        if (!fields.ok())
            return sendError(res, 400, fields.error());
        // The level is checked only after the field errors, so a missing or malformed field is
        // reported first.
        if (!isLevel(level))
            return sendError(res, 400, "\"level\" must be slow, normal or street");
        const Scene* scene = app.coach.scenes().find(course, key);
        // The scene is looked up by course and key together, so a key that exists only for the
        // other course gets 404.
        if (!scene)
            return sendError(res, 404, "There is no scene \"" + key + "\" for the course " + course);
        sendJson(res, turnJson(start ? app.coach.start(*account, *scene, level)
                                     : app.coach.say(*account, *scene, level, message)));
    });
}
