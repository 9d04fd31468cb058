#include "json_rows.h"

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
            if (field.unescaped_key().get(key) || field.value().get(inner) || !skipValue(inner, depth + 1))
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

bool readText(ondemand::value value, std::string& arena, bool& present) {
    present = false;
    ondemand::json_type type;
    if (value.type().get(type))
        return false;
    if (type == ondemand::json_type::null)
        return value.is_null();
    std::string_view text;
    if (type != ondemand::json_type::string || value.get_string().get(text))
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
