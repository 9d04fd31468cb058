/*
 * Handles POST /api/translate. It reads up to 5000 characters of text, an optional direction and
 * an optional interface language (default "en") from the JSON body, then returns the translation
 * service's JSON, or that service's own failure status and message.
 */
#include "http/body_fields.h"
#include "http/replies.h"
#include "http/routes.h"

namespace {

// Long enough for a paragraph; the engines are slow on pages.
constexpr size_t kMaxTranslateChars = 5000;

} // namespace

void addTranslateRoutes(httplib::Server& server, AppContext& app) {
    server.Post("/api/translate", [&app](const httplib::Request& req, httplib::Response& res) {
        const auto body = requireJsonObject(req, res);
        if (!body)
            return;
        BodyFields fields(*body);
        const std::string text = fields.text("text", kMaxTranslateChars);
        std::optional<std::string> direction = fields.optionalText("direction", 10);
        const std::string ui = fields.optionalText("ui", 10).value_or("en");
        if (!fields.ok())
            return sendError(res, 400, fields.error());
        // "Auto" or "auto" means no fixed direction, so the service is given no direction at all.
        if (direction && (*direction == "Auto" || *direction == "auto"))
            direction.reset();
        const auto result = app.translation.translate(text, direction, ui);
        if (const auto* failure = std::get_if<TranslationService::Failure>(&result))
            return sendError(res, failure->status, failure->message);
        sendJson(res, std::get<Json>(result));
    });
}
