#pragma once

#include "core/json.h"
#include "storage/accounts.h"
#include "storage/database.h"

#include <httplib.h>

#include <optional>
#include <string>

// The shapes every JSON answer takes, and the checks every request goes through.

void sendJson(httplib::Response& res, const Json& body, int status = 200);
void sendError(httplib::Response& res, int status, const std::string& message);

// The account of the request's "x-device-token"; else answers 401 and gives none.
[[nodiscard]] std::optional<AccountId> requireAccount(const httplib::Request& req, httplib::Response& res,
                                                      Database& db);
// The account when a known token is sent; endpoints without a token requirement never refuse.
[[nodiscard]] std::optional<AccountId> optionalAccount(const httplib::Request& req, Database& db);
// Whether the request carries a device token at all, known or not.
[[nodiscard]] bool sendsToken(const httplib::Request& req);

// The request body as a JSON object; else answers 400 and gives none.
[[nodiscard]] std::optional<Json> requireJsonObject(const httplib::Request& req, httplib::Response& res);

// The "course" query value; else answers 400 and gives none.
[[nodiscard]] std::optional<std::string> requireCourseParam(const httplib::Request& req,
                                                            httplib::Response& res);
