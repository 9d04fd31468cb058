/*
 * Asks a chat-completions endpoint for the coach's next line and returns it trimmed. The
 * constructor splits the base URL into host and path. reply builds a system prompt from the scene
 * and pace, then maps the history's roles to chat roles. It posts with short timeouts, and any
 * failure, including a bad status, bad JSON or an exception, gives none.
 */
#include "coach/llm_coach.h"

#include <httplib.h>

namespace {

// Longer than a model needs for two sentences; shorter than the app's 25-second limit.
constexpr int kReadSeconds = 20;
// Seconds allowed to open the connection to the endpoint.
constexpr int kConnectSeconds = 3;

} // namespace

LlmCoach::LlmCoach(std::string baseUrl, std::string model)
    : m_model(std::move(model)) {
    const size_t scheme = baseUrl.find("://");
    if (scheme == std::string::npos || !(baseUrl.starts_with("http://") || baseUrl.starts_with("https://")))
        return;
    const size_t slash = baseUrl.find('/', scheme + 3);
    m_host = baseUrl.substr(0, slash);
    m_path = slash == std::string::npos ? "" : baseUrl.substr(slash);
    while (!m_path.empty() && m_path.back() == '/')
        m_path.pop_back();
}

std::string coachSystemPrompt(const Scene& scene, const std::string& level) {
    const bool portuguese = scene.course == "pt";
    std::string prompt =
        "You are a conversation partner for a language learner. Play this scene: \"" + scene.label +
        "\". You opened it with: \"" + scene.open +
        "\". Stay in character and answer with one or "
        "two short sentences only, in " +
        (portuguese ? std::string("European Portuguese as spoken in Portugal (never Brazilian "
                                  "forms: tu and o senhor, not você; estar a + infinitive)")
                    : std::string("British English")) +
        ". Do not correct the learner; corrections are given separately. ";
    // Any pace other than "slow" or "street", including unknown ones, gets the normal-pace
    // instruction.
    if (level == "slow")
        prompt += "Speak slowly and simply: short sentences, common words, no idioms.";
    else if (level == "street")
        prompt += "Speak casually, as people do in the street, with everyday colloquial words.";
    else
        prompt += "Speak naturally, at a normal pace.";
    return prompt;
}

std::optional<std::string> LlmCoach::reply(const Scene& scene, const std::string& level,
                                           const Json& history) const {
    if (!valid())
        return std::nullopt;
    Json messages = Json::array({{{"role", "system"}, {"content", coachSystemPrompt(scene, level)}}});
    for (const auto& turn : history)
        messages.push_back({{"role", turn.value("role", "") == "coach" ? "assistant" : "user"},
                            {"content", turn.value("text", "")}});
    // max_tokens of 120 caps the length of the reply.
    const Json body = {{"model", m_model}, {"messages", messages}, {"temperature", 0.7}, {"max_tokens", 120}};

    try {
        httplib::Client client(m_host);
        client.set_connection_timeout(kConnectSeconds);
        client.set_read_timeout(kReadSeconds);
        client.set_write_timeout(kReadSeconds);
        const auto result = client.Post(m_path + "/chat/completions", body.dump(), "application/json");
        if (!result || result->status != 200)
            return std::nullopt;
        const Json answer = Json::parse(result->body, nullptr, false);
        const Json::json_pointer contentAt("/choices/0/message/content");
        if (!answer.is_object() || !answer.contains(contentAt) || !answer.at(contentAt).is_string())
            return std::nullopt;
        std::string text = answer.at(contentAt).get<std::string>();
        const auto blank = text.find_first_not_of(" \t\r\n");
        if (blank == std::string::npos)
            return std::nullopt;
        // Trims whitespace at both ends. A blank answer is treated as failure above, so the
        // scripted reply is kept.
        text = text.substr(blank, text.find_last_not_of(" \t\r\n") - blank + 1);
        return text;
    } catch (const std::exception&) {
        return std::nullopt;
    }
}
