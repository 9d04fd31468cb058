#pragma once

#include "core/json.h"

#include <optional>
#include <string>

// Reads the fields of a request's JSON object, keeping the first problem found so a handler
// checks once and answers 400 with a precise text.
class BodyFields {
public:
    explicit BodyFields(const Json& body)
        : m_body(body) {}

    // A text of at most `maxChars` characters, trimmed; empty only when allowed.
    std::string text(const char* key, size_t maxChars, bool allowEmpty = false);
    // Like text(), for a key that may be left out or null: none then.
    std::optional<std::string> optionalText(const char* key, size_t maxChars);
    // A whole number within [min, max].
    long long integer(const char* key, long long min, long long max);
    // "pt" or "en".
    std::string course(const char* key);

    [[nodiscard]] bool ok() const { return m_error.empty(); }
    [[nodiscard]] const std::string& error() const { return m_error; }

private:
    const Json* field(const char* key);
    void fail(std::string message);

    const Json& m_body;
    std::string m_error;
};
