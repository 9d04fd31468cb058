/*
 * Serves the home, privacy and bot pages as UTF-8 HTML, each page built by its page function on
 * every GET.
 */
#include "http/routes.h"
#include "site/pages.h"

void addSiteRoutes(httplib::Server& server) {
    constexpr const char* kHtml = "text/html; charset=utf-8";
    server.Get("/", [kHtml](const auto&, auto& res) { res.set_content(homePage(), kHtml); });
    server.Get("/privacy", [kHtml](const auto&, auto& res) { res.set_content(privacyPage(), kHtml); });
    server.Get("/bot", [kHtml](const auto&, auto& res) { res.set_content(botPage(), kHtml); });
}
