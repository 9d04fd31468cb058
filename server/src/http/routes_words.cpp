/*
 * Serves word search (GET /api/search) and example sentences (GET /api/examples) from the shared
 * language data. It also defines requireQueryText, the query check these routes and the verb
 * routes share: the parameter must be present, valid UTF-8 without NUL bytes, and at most 200 code
 * points once trimmed. Each handler checks its input before asking whether the data it needs was
 * built, so bad input gets 400 and missing data gets 503.
 */
#include "core/text.h"
#include "http/replies.h"
#include "http/routes_language.h"

namespace {

constexpr size_t kMaxQueryChars = 200;

void search(AppContext& app, const httplib::Request& req, httplib::Response& res) {
    const auto q = requireQueryText(req, res, "q");
    if (!q)
        return;
    // The course defaults to pt; a course is accepted only if the language data has a lexicon for
    // it.
    const std::string course = req.has_param("course") ? req.get_param_value("course") : "pt";
    if (!app.language.lexicon(course))
        return sendError(res, 400, "Unknown course: use pt or en");
    if (!app.language.hasWords())
        return sendError(res, 503, "The word lists have not been built on this server");
    Json words = Json::array();
    for (const LexRow* row : app.language.search(*q, course))
        words.push_back(lexHitJson(*row));
    sendJson(res, Json{{"words", std::move(words)}});
}

void examples(AppContext& app, const httplib::Request& req, httplib::Response& res) {
    const auto q = requireQueryText(req, res, "q");
    if (!q)
        return;
    // The pair defaults to pt-en; only the two pairs the example rows carry are accepted.
    const std::string pair = req.has_param("pair") ? req.get_param_value("pair") : "pt-en";
    if (pair != "pt-en" && pair != "pt-ru")
        return sendError(res, 400, "Unknown pair: use pt-en or pt-ru");
    long long limit = 3;
    if (req.has_param("limit")) {
        const std::string text = req.get_param_value("limit");
        // The check for one or two plain digits comes first, so std::stoll can neither throw nor
        // overflow. limit is assigned inside the condition: "7" gives 7 and passes, while "0",
        // "11" and "-1" are refused.
        if (text.empty() || text.size() > 2 || text.find_first_not_of("0123456789") != std::string::npos ||
            (limit = std::stoll(text)) < 1 || limit > 10)
            return sendError(res, 400, "\"limit\" must be a whole number from 1 to 10");
    }
    if (!app.language.hasExamples())
        return sendError(res, 503, "The example sentences have not been built on this server");
    Json list = Json::array();
    for (const ExampleRow* row : app.language.examples().find(*q, pair, static_cast<size_t>(limit)))
        list.push_back(Json{{"src", row->s}, {"dst", row->d}});
    sendJson(res, Json{{"examples", std::move(list)}});
}

} // namespace

std::optional<std::string> requireQueryText(const httplib::Request& req, httplib::Response& res,
                                            const char* key) {
    if (!req.has_param(key)) {
        sendError(res, 400, std::string("Missing \"") + key + "\"");
        return std::nullopt;
    }
    const std::string value = req.get_param_value(key);
    if (!isValidUtf8(value) || value.find('\0') != std::string::npos) {
        sendError(res, 400, std::string("\"") + key + "\" is not valid UTF-8 text");
        return std::nullopt;
    }
    std::string text = trim(value);
    // The length is counted after trimming and in code points, so surrounding blanks do not count
    // and a letter of several bytes counts once.
    if (codePointCount(text) > kMaxQueryChars) {
        sendError(res, 400,
                  std::string("\"") + key + "\" is longer than " + std::to_string(kMaxQueryChars) +
                      " characters");
        return std::nullopt;
    }
    return text;
}

void addWordRoutes(httplib::Server& server, AppContext& app) {
    server.Get("/api/search", [&app](const auto& req, auto& res) { search(app, req, res); });
    server.Get("/api/examples", [&app](const auto& req, auto& res) { examples(app, req, res); });
}
