/*
 * Registers two speech endpoints. POST /api/tts takes up to 1000 characters of text and a course
 * from a JSON body, has the synthesizer speak it in the course's voice and returns the WAV bytes.
 * The card-audio GET looks the card up, checks that the requested file name is the card's current
 * audio name, has the audio store provide a file for the card and sends its bytes back with a
 * long-lived cache header.
 */
#include "content/card.h"
#include "http/body_fields.h"
#include "http/replies.h"
#include "http/routes.h"
#include "storage/card_finder.h"

#include <fstream>
#include <sstream>

namespace {

constexpr size_t kMaxSpeechChars = 1000;
constexpr const char* kWavType = "audio/wav";

void speak(AppContext& app, const httplib::Request& req, httplib::Response& res) {
    const auto body = requireJsonObject(req, res);
    if (!body)
        return;
    BodyFields fields(*body);
    const std::string text = fields.text("text", kMaxSpeechChars);
    const std::string course = fields.course("course");
    if (!fields.ok())
        return sendError(res, 400, fields.error());
    const std::string wav = app.synthesizer.speak(text, voiceFor(course));
    // An empty result is treated as a failed synthesis and answered with 503, so no empty WAV is
    // ever sent.
    if (wav.empty())
        return sendError(res, 503, "Speech synthesis failed");
    res.set_content(wav, kWavType);
}

// "/tovira/audio/<card id>-<fingerprint>.wav": only the card's current name is served, so a
// renamed term never plays old audio.
void cardAudio(AppContext& app, const httplib::Request& req, httplib::Response& res) {
    // Capture 1 is the whole file name, which is the pattern's outer group; capture 2 is the card
    // id before the last hyphen and the eight-digit hex fingerprint.
    const std::string name = req.matches[1];
    const std::string id = req.matches[2];
    auto db = app.db.connection();
    const auto card = findCard(*db, app.catalogue, id);
    if (!card || audioNameOf(*card) != name)
        return sendError(res, 404, "No such audio file");
    const auto file = app.audio.ensure(*card);
    if (!file)
        return sendError(res, 503, "Speech synthesis failed");
    std::ifstream in(*file, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    // Clients may keep these bytes for a year because the name check above refuses any name that
    // is not the card's current one.
    res.set_header("Cache-Control", "public, max-age=31536000, immutable");
    res.set_content(bytes.str(), kWavType);
}

} // namespace

void addSpeechRoutes(httplib::Server& server, AppContext& app) {
    server.Post("/api/tts", [&app](const auto& req, auto& res) { speak(app, req, res); });
    server.Get(R"(/tovira/audio/(([a-z0-9-]+)-[0-9a-f]{8}\.wav))",
               [&app](const auto& req, auto& res) { cardAudio(app, req, res); });
}
