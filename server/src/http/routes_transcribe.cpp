#include "http/replies.h"
#include "http/routes.h"

// Transcription of the coach's recordings. No packaged recogniser understands Portuguese, and the
// English one is not wired in yet: both say so plainly, and the app shows the text.
void addTranscribeRoutes(httplib::Server& server) {
    server.Post("/api/transcribe", [](const httplib::Request& req, httplib::Response& res) {
        if (!req.has_file("language") || !req.has_file("audio"))
            return sendError(res, 400,
                             "Send the form fields \"language\" (pt or en) and \"audio\" (the recording)");
        const std::string language = req.get_file_value("language").content;
        if (language == "pt")
            return sendError(
                res, 501,
                "Speech recognition for Portuguese is not available on this server: no recogniser for "
                "it is packaged. Type your reply instead.");
        if (language == "en")
            return sendError(res, 501, "Speech recognition for English is not available on this server yet");
        sendError(res, 400, "\"language\" must be pt or en");
    });
}
