#include "http/replies.h"
#include "http/routes.h"

// Transcription of the coach's spoken replies: the app puts the text into the reply field for
// the learner to check, and shows an empty one as nothing understood.
void addTranscribeRoutes(httplib::Server& server, AppContext& app) {
    server.Post("/api/transcribe", [&app](const httplib::Request& req, httplib::Response& res) {
        if (!req.has_file("language") || !req.has_file("audio"))
            return sendError(res, 400,
                             "Send the form fields \"language\" (pt or en) and \"audio\" (the recording)");
        const std::string language = req.get_file_value("language").content;
        if (language != "pt" && language != "en")
            return sendError(res, 400, "\"language\" must be pt or en");
        const auto heard = app.transcription.transcribe(language, req.get_file_value("audio").content);
        if (const auto* failure = std::get_if<TranscriptionService::Failure>(&heard))
            return sendError(res, failure->status, failure->message);
        sendJson(res, Json{{"text", std::get<std::string>(heard)}});
    });
}
