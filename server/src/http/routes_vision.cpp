/*
 * Handles POST /api/vision. It takes a Base64 picture and an optional translation direction, reads
 * the picture's text with the text reader, joins the text's lines into running text and translates
 * that with "en" as the interface language. Each step answers its own failure: 400 for bad input,
 * 503 when text recognition is not installed, 422 when no text is found, and otherwise the
 * reader's or translator's own status and message.
 */
#include "http/body_fields.h"
#include "http/replies.h"
#include "http/routes.h"
#include "vision/base64.h"

namespace {

// The recognised lines as running text: a single line break joins two lines of one paragraph,
// a blank line stays a paragraph break.
std::string runningText(const std::string& text) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        // A lone line break becomes a space and a blank line is kept: "a\nb\n\nc" gives "a
        // b\n\nc". A break at the very end of the text stays as it is.
        if (text[i] == '\n' && i + 1 < text.size() && text[i + 1] != '\n' && (i == 0 || text[i - 1] != '\n'))
            out += ' ';
        else
            out += text[i];
    }
    return out;
}

} // namespace

void addVisionRoutes(httplib::Server& server, AppContext& app) {
    server.Post("/api/vision", [&app](const httplib::Request& req, httplib::Response& res) {
        const auto body = requireJsonObject(req, res);
        if (!body)
            return;
        const auto image = body->find("image");
        if (image == body->end() || !image->is_string() || image->get_ref<const std::string&>().empty())
            return sendError(res, 400, "\"image\" must be the picture as Base64 text");
        BodyFields fields(*body);
        const std::string chosen = fields.optionalText("direction", 10).value_or("Auto");
        if (!fields.ok())
            return sendError(res, 400, fields.error());
        const bool automatic = chosen == "Auto" || chosen == "auto";
        // A fixed direction must parse as two codes; the text that passes is then sent on to the
        // translator unchanged.
        if (!automatic && !parseDirection(chosen))
            return sendError(res, 400,
                             "\"direction\" must be two different codes of pt, en and ru, as pt->en");
        const std::optional<std::string> direction = automatic ? std::nullopt : std::optional(chosen);
        const auto bytes = decodeBase64(image->get_ref<const std::string&>());
        if (!bytes)
            return sendError(res, 400, "\"image\" is not valid Base64");
        // Every input check runs before the readiness check, so a malformed request gets 400 even
        // on a server without text recognition.
        if (!app.textReader.ready())
            return sendError(res, 503, "Text recognition is not installed on this server");
        const auto read = app.textReader.read(*bytes);
        if (const auto* refusal = std::get_if<TextReader::Refusal>(&read))
            return sendError(res, refusal->status, refusal->message);
        const std::string text = runningText(std::get<std::string>(read));
        if (text.empty())
            return sendError(res, 422, "No text was found in the picture");
        const auto result = app.translation.translate(text, direction, "en");
        if (const auto* failure = std::get_if<TranslationService::Failure>(&result))
            return sendError(res, failure->status, failure->message);
        sendJson(res, std::get<Json>(result));
    });
}
