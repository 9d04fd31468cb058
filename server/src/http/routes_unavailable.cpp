#include "http/replies.h"
#include "http/routes.h"

namespace {

constexpr const char* kNotYet = "This service is not available on this server yet";

} // namespace

// Language services that a later version of this server will answer. Until then they say so
// honestly instead of inventing an answer; the coach still checks the token first, like every
// endpoint that needs one.
void addUnavailableRoutes(httplib::Server& server, AppContext& app) {
    for (const char* path : {"/api/vision", "/api/transcribe"})
        server.Post(path, [](const auto&, auto& res) { sendError(res, 501, kNotYet); });
    const auto coach = [&app](const httplib::Request& req, httplib::Response& res) {
        if (requireAccount(req, res, app.db))
            sendError(res, 501, kNotYet);
    };
    server.Get("/api/coach/scenarios", coach);
    server.Post("/api/coach", coach);
}
