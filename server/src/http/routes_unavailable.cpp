#include "http/replies.h"
#include "http/routes.h"

namespace {

constexpr const char* kNotYet = "This service is not available on this server yet";

} // namespace

// Language services that a later version of this server will answer. Until then they say so
// honestly instead of inventing an answer.
void addUnavailableRoutes(httplib::Server& server) {
    server.Post("/api/transcribe", [](const auto&, auto& res) { sendError(res, 501, kNotYet); });
}
