#pragma once

#include "http/app_context.h"

#include <httplib.h>

#include <optional>
#include <string>

// The language services, registered with the dictionary routes.
void addVerbRoutes(httplib::Server& server, AppContext& app); // conjugate
void addWordRoutes(httplib::Server& server, AppContext& app); // search, examples
void addPackRoutes(httplib::Server& server, AppContext& app); // /packs-v1/

// A text query value, trimmed: present, well-formed UTF-8 without NUL, at most 200 characters;
// else answers 400 and gives none.
[[nodiscard]] std::optional<std::string> requireQueryText(const httplib::Request& req, httplib::Response& res,
                                                          const char* key);

// A verb card's forms for its article or a look-up: the verb table's when it knows the verb,
// else the card's own; null for a card that is no verb.
[[nodiscard]] Json conjugationOf(const AppContext& app, const Card& card);
// The card's article with a verb's forms from the same table as the conjugation endpoint, so
// that the deck, the look-up and the entry show the same forms.
[[nodiscard]] Json articleWithForms(const AppContext& app, const Card& card, bool russian);
