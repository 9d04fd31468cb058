/*
 * Serves the language packs: an index, each gzip pack by name with an ETag for revalidation, and a
 * 404 for any other path under /packs-v1/.
 */
#include "http/replies.h"
#include "http/routes_language.h"

namespace {

void pack(AppContext& app, const httplib::Request& req, httplib::Response& res) {
    const PackFile* file = app.language.packs().find(req.matches[1]);
    if (!file)
        return sendError(res, 404, "No such pack");
    res.set_header("ETag", file->etag);
    res.set_header("Cache-Control", "no-cache");
    // The ETag and no-cache headers are set first, so a 304 carries them too. The comparison is
    // exact, so a list or a weak tag in If-None-Match gets the full pack.
    if (req.get_header_value("If-None-Match") == file->etag) {
        res.status = 304;
        return;
    }
    // A copy per download: the bytes stay shared and unchanged in the shelf.
    res.set_content(file->bytes, "application/gzip");
}

} // namespace

void addPackRoutes(httplib::Server& server, AppContext& app) {
    server.Get("/packs-v1/index.json",
               [&app](const auto&, auto& res) { sendJson(res, app.language.packs().index()); });
    server.Get(R"(/packs-v1/([a-z_]+)\.json\.gz)",
               [&app](const auto& req, auto& res) { pack(app, req, res); });
    // Registered after the two routes above, so it only catches the paths they leave.
    server.Get(R"(/packs-v1/.*)", [](const auto&, auto& res) { sendError(res, 404, "No such pack"); });
}
