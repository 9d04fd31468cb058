#include "json_rows.h"

#include <optional>

namespace tovira::offline {

using namespace simdjson;

bool skipValue(ondemand::value value, int depth) {
    if (depth > kMaxDepth)
        return false;
    ondemand::json_type type;
    if (value.type().get(type))
        return false;
    switch (type) {
    case ondemand::json_type::object: {
        ondemand::object object;
        if (value.get_object().get(object))
            return false;
        for (auto field : object) {
            std::string_view key;
            ondemand::value inner;
            if (!readKey(field, key) || field.value().get(inner) || !skipValue(inner, depth + 1))
                return false;
        }
        return true;
    }
    case ondemand::json_type::array: {
        ondemand::array array;
        if (value.get_array().get(array))
            return false;
        for (auto element : array) {
            ondemand::value inner;
            if (element.get(inner) || !skipValue(inner, depth + 1))
                return false;
        }
        return true;
    }
    case ondemand::json_type::string: {
        std::string_view text;
        return !value.get_string().get(text);
    }
    case ondemand::json_type::number: {
        double number;
        return !value.get_double().get(number);
    }
    case ondemand::json_type::boolean: {
        bool flag;
        return !value.get_bool().get(flag);
    }
    case ondemand::json_type::null:
        return value.is_null();
    }
    return false;
}

namespace {

// The inside of a string token that holds no escapes, straight from the document: the parser
// has checked its UTF-8 already, and unescaping would only copy it once more.
std::optional<std::string_view> plainString(std::string_view token) {
    while (!token.empty() &&
           (token.back() == ' ' || token.back() == '\n' || token.back() == '\r' || token.back() == '\t'))
        token.remove_suffix(1);
    if (token.size() < 2 || token.front() != '"' || token.back() != '"')
        return std::nullopt;
    token = token.substr(1, token.size() - 2);
    if (token.find('\\') != std::string_view::npos)
        return std::nullopt;
    return token;
}

} // namespace

bool readKey(simdjson_result<ondemand::field>& field, std::string_view& key) {
    ondemand::raw_json_string name;
    if (field.key().get(name))
        return false;
    const char* raw = name.raw();
    const char* end = raw;
    while (*end != '"' && *end != '\\')
        ++end;
    if (*end == '"') {
        key = std::string_view(raw, std::size_t(end - raw));
        return true;
    }
    return !field.unescaped_key().get(key);
}

bool readText(ondemand::value value, std::string& arena, bool& present) {
    present = false;
    ondemand::json_type type;
    if (value.type().get(type))
        return false;
    if (type == ondemand::json_type::null)
        return value.is_null();
    if (type != ondemand::json_type::string)
        return false;
    std::string_view text;
    if (const std::optional<std::string_view> plain = plainString(value.raw_json_token()))
        text = *plain;
    else if (value.get_string().get(text))
        return false;
    arena.append(text);
    present = true;
    return true;
}

bool readRowObject(simdjson_result<ondemand::value> element, ondemand::object& object, bool& isRow) {
    isRow = false;
    ondemand::value value;
    ondemand::json_type type;
    if (element.get(value) || value.type().get(type))
        return false;
    if (type != ondemand::json_type::object)
        return skipValue(value, 2);
    isRow = true;
    return !value.get_object().get(object);
}

} // namespace tovira::offline
