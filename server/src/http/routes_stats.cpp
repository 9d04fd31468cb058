/*
 * Serves an account's learning statistics and, for a course given in the query, its per-unit
 * figures. Both routes need an account; the require helpers write their own error reply, so the
 * handlers simply return when a check fails.
 */
#include "http/replies.h"
#include "http/routes.h"

void addStatsRoutes(httplib::Server& server, AppContext& app) {
    server.Get("/api/stats", [&app](const auto& req, auto& res) {
        if (const auto account = requireAccount(req, res, app.db))
            sendJson(res, app.stats.stats(*account));
    });
    server.Get("/api/units", [&app](const auto& req, auto& res) {
        const auto account = requireAccount(req, res, app.db);
        if (!account)
            return;
        if (const auto course = requireCourseParam(req, res))
            sendJson(res, app.stats.units(*account, *course));
    });
}
