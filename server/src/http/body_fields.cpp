/*
 * Each read first checks ok(). Once a field fails, later reads return defaults and the first
 * message stays, so a handler can read every field and check ok() once at the end.
 */
#include "http/body_fields.h"

#include "core/curriculum.h"
#include "core/text.h"

#include <cmath>

// A key that is absent or null is reported as missing. Any other value, even of the wrong kind, is
// returned for the caller to check.
const Json* BodyFields::field(const char* key) {
    if (!ok())
        return nullptr;
    const auto it = m_body.find(key);
    if (it == m_body.end() || it->is_null()) {
        fail(std::string("Missing \"") + key + "\"");
        return nullptr;
    }
    return &*it;
}

void BodyFields::fail(std::string message) {
    if (ok())
        m_error = std::move(message);
}

// The limit counts code points after trimming. "português" is 9 code points in 10 bytes, so it
// fails a limit of 8.
std::string BodyFields::text(const char* key, size_t maxChars, bool allowEmpty) {
    const Json* value = field(key);
    if (!value)
        return {};
    if (!value->is_string()) {
        fail(std::string("\"") + key + "\" must be a text");
        return {};
    }
    std::string out = trim(value->get<std::string>());
    if (out.empty() && !allowEmpty)
        fail(std::string("\"") + key + "\" must not be empty");
    else if (codePointCount(out) > maxChars)
        fail(std::string("\"") + key + "\" is longer than " + std::to_string(maxChars) + " characters");
    return out;
}

// An absent or null key gives none without failing. A present value goes through text(), and any
// failure, including an earlier one, also gives none.
std::optional<std::string> BodyFields::optionalText(const char* key, size_t maxChars) {
    const auto it = m_body.find(key);
    if (it == m_body.end() || it->is_null())
        return std::nullopt;
    std::string value = text(key, maxChars);
    if (!ok())
        return std::nullopt;
    return value;
}

long long BodyFields::integer(const char* key, long long min, long long max) {
    const Json* value = field(key);
    if (!value)
        return 0;
    const std::string range = std::to_string(min) + " to " + std::to_string(max);
    long long out = 0;
    if (value->is_number_integer()) {
        out = value->get<long long>();
    } else if (value->is_number_unsigned()) {
        const auto u = value->get<unsigned long long>();
        // An unsigned value above max is mapped to max + 1 so that the range check below fails
        // with the usual message.
        out = u > static_cast<unsigned long long>(max) ? max + 1 : static_cast<long long>(u);
    } else if (value->is_number_float() && std::trunc(value->get<double>()) == value->get<double>() &&
               std::fabs(value->get<double>()) < 1e15) {
        out = static_cast<long long>(value->get<double>());
    } else {
        fail(std::string("\"") + key + "\" must be a whole number from " + range);
        return 0;
    }
    if (out < min || out > max)
        fail(std::string("\"") + key + "\" must be a whole number from " + range);
    return out;
}

std::string BodyFields::course(const char* key) {
    // Reads at most 8 characters, then checks the code; after an earlier failure the course check
    // is skipped.
    std::string value = text(key, 8);
    if (ok() && !isCourse(value))
        fail(std::string("\"") + key + "\" must be \"pt\" or \"en\"");
    return value;
}
