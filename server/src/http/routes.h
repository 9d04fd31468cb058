#pragma once

#include "http/app_context.h"

#include <httplib.h>

// One function per area of the API; each registers its paths on the server.
void addAccountRoutes(httplib::Server& server, AppContext& app);    // device, progress
void addDeckRoutes(httplib::Server& server, AppContext& app);       // deck, mine
void addReviewRoutes(httplib::Server& server, AppContext& app);     // next, answer
void addDictionaryRoutes(httplib::Server& server, AppContext& app); // lookup, entry, wiki
void addStatsRoutes(httplib::Server& server, AppContext& app);      // stats, units
void addSpeechRoutes(httplib::Server& server, AppContext& app);     // tts, card audio
void addSiteRoutes(httplib::Server& server);                        // the small website
void addTranslateRoutes(httplib::Server& server, AppContext& app);  // translate
void addReadRoutes(httplib::Server& server, AppContext& app);       // read
void addCoachRoutes(httplib::Server& server, AppContext& app);      // coach scenes and turns
void addVisionRoutes(httplib::Server& server, AppContext& app);     // text from a photo
void addTranscribeRoutes(httplib::Server& server, AppContext& app); // transcribe
