/*
 * Implements the out-of-line parts of the one-pass JSON reader: string unescaping, literals,
 * numbers and the recursive skip for values the caller does not use. Each reader checks the
 * grammar at m_at and moves m_at forward only on success. On any error it calls _fail, so every
 * later call returns at once. Strings take the plain fast path in the header first and reach
 * _escapedString only when an escape or a stray byte stops that run.
 */
#include "json_rows.h"

#include <charconv>
#include <cstdint>
#include <initializer_list>
#include <simdjson.h>

namespace tovira::offline {

namespace {

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// The four hex digits at `at`, if there are four.
bool hex4(std::string_view s, std::size_t at, char32_t& value) {
    // Needs four bytes from at onward; for example "00E9" builds value 0, 0, 0xE, then 0xE9, one
    // hex digit at a time.
    if (at + 4 > s.size())
        return false;
    value = 0;
    for (std::size_t i = at; i < at + 4; ++i) {
        const char c = s[i];
        const int digit = isDigit(c)               ? c - '0'
                          : (c >= 'a' && c <= 'f') ? c - 'a' + 10
                          : (c >= 'A' && c <= 'F') ? c - 'A' + 10
                                                   : -1;
        if (digit < 0)
            return false;
        value = value << 4 | char32_t(digit);
    }
    return true;
}

// Encodes one code point as one to four UTF-8 bytes; for example U+00E9 is below 0x800 and gives
// 0xC3 0xA9. Surrogates never reach it, because _escapedString rejects lone ones and joins pairs
// first.
void appendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += char(c);
    } else if (c < 0x800) {
        out += char(0xC0 | (c >> 6));
        out += char(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += char(0xE0 | (c >> 12));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    } else {
        out += char(0xF0 | (c >> 18));
        out += char(0x80 | ((c >> 12) & 0x3F));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    }
}

} // namespace

// A text that is not valid UTF-8 starts out failed, so every call made on it afterwards does
// nothing.
JsonReader::JsonReader(std::string_view json)
    : m_json(json)
    , m_failed(!simdjson::validate_utf8(json.data(), json.size())) {}

bool JsonReader::_null() {
    // Anything other than the literal "null" leaves m_at untouched, so the caller can read the
    // value another way.
    if (peek() != Kind::Literal || !m_json.substr(m_at).starts_with("null"))
        return false;
    m_at += 4;
    return true;
}

// Reached from text() after the plain fast path gave up: null gives false without failing, an
// escaped string is unescaped into arena, and any other kind fails the reader.
bool JsonReader::_textOrNull(std::string& arena) {
    if (_null())
        return false;
    if (peek() != Kind::String) {
        _fail();
        return false;
    }
    return _escapedString(arena);
}

// Both null and an error give false, so the caller tells them apart with failed().
bool JsonReader::number(double& value) {
    if (_null())
        return false;
    if (peek() != Kind::Number) {
        _fail();
        return false;
    }
    return _number(&value);
}

// skip(0) on [[1]] calls skip(1) for the inner array and skip(2) for the 1; any depth above
// kMaxDepth fails instead of recursing further.
void JsonReader::skip(int depth) {
    if (depth > kMaxDepth) {
        _fail();
        return;
    }
    switch (peek()) {
    case Kind::Object:
        open('{');
        while (more('}')) {
            (void)key();
            skip(depth + 1);
        }
        return;
    case Kind::Array:
        open('[');
        while (more(']'))
            skip(depth + 1);
        return;
    case Kind::String: {
        std::string_view plain;
        // A string with escapes is still decoded into m_scratch, only to check it; the decoded
        // text is thrown away.
        if (!_plainString(plain)) {
            m_scratch.clear();
            _escapedString(m_scratch);
        }
        return;
    }
    case Kind::Number:
        _number(nullptr);
        return;
    case Kind::Literal:
        _literal();
        return;
    case Kind::Invalid:
        _fail();
        return;
    }
}

// Trailing whitespace is allowed; for "[1] x", m_at stops at 'x', so the result is false.
bool JsonReader::finish() {
    _skipSpace();
    return !m_failed && m_at == m_json.size();
}

// Appends to out without clearing it, so callers clear any reused buffer first. Runs without stops
// are copied in bulk, and m_at moves only once the closing quote is found.
bool JsonReader::_escapedString(std::string& out) {
    if (m_failed || m_at >= m_json.size() || m_json[m_at] != '"') {
        _fail();
        return false;
    }
    std::size_t at = m_at + 1;
    const std::size_t size = m_json.size();
    for (;;) {
        const std::size_t run = at;
        while (at < size && !kStringStops[std::uint8_t(m_json[at])])
            ++at;
        out.append(m_json.substr(run, at - run));
        // at + 1 >= size also catches a backslash as the last byte, which then fails the quote
        // test.
        if (at + 1 >= size || m_json[at] != '\\') {
            if (at < size && m_json[at] == '"') {
                m_at = at + 1;
                return true;
            }
            _fail(); // a control character, or the text ends inside the string
            return false;
        }
        const char escape = m_json[at + 1];
        at += 2;
        switch (escape) {
        case '"':
        case '\\':
        case '/':
            out += escape;
            break;
        case 'b':
            out += '\b';
            break;
        case 'f':
            out += '\f';
            break;
        case 'n':
            out += '\n';
            break;
        case 'r':
            out += '\r';
            break;
        case 't':
            out += '\t';
            break;
        case 'u': {
            char32_t c = 0;
            // A low surrogate without a high one before it is rejected.
            if (!hex4(m_json, at, c) || (c >= 0xDC00 && c <= 0xDFFF)) {
                _fail();
                return false;
            }
            at += 4;
            if (c >= 0xD800 && c <= 0xDBFF) {
                // A high surrogate counts only with the low one after it.
                char32_t low = 0;
                if (!m_json.substr(at).starts_with("\\u") || !hex4(m_json, at + 2, low) || low < 0xDC00 ||
                    low > 0xDFFF) {
                    _fail();
                    return false;
                }
                at += 6;
                c = 0x10000 + ((c - 0xD800) << 10) + (low - 0xDC00);
            }
            appendUtf8(out, c);
            break;
        }
        default:
            _fail();
            return false;
        }
    }
}

// Only the prefix is matched: in "nullx", "null" is read and the 'x' fails whatever step comes
// next.
bool JsonReader::_literal() {
    for (const std::string_view word :
         {std::string_view("true"), std::string_view("false"), std::string_view("null")}) {
        if (m_json.substr(m_at).starts_with(word)) {
            m_at += word.size();
            return true;
        }
    }
    _fail();
    return false;
}

// A null value only checks and skips the number. For example "-0.5e3" is scanned as sign, '0',
// ".5", "e3", then converted to -500.
bool JsonReader::_number(double* value) {
    const std::size_t start = m_at;
    const std::size_t size = m_json.size();
    std::size_t at = start;
    auto digits = [&] {
        const std::size_t from = at;
        while (at < size && isDigit(m_json[at]))
            ++at;
        return at > from;
    };
    if (at < size && m_json[at] == '-')
        ++at;
    // A leading zero is taken alone: in "01" the number ends after '0', and the '1' fails the next
    // step. A lone "-" fails because no digits follow.
    bool valid = at < size && m_json[at] == '0' ? (++at, true) : digits();
    if (valid && at < size && m_json[at] == '.')
        valid = (++at, digits());
    if (valid && at < size && (m_json[at] == 'e' || m_json[at] == 'E')) {
        ++at;
        if (at < size && (m_json[at] == '+' || m_json[at] == '-'))
            ++at;
        valid = digits();
    }
    if (valid && value) {
        const char* end = m_json.data() + at;
        const auto [stop, error] = std::from_chars(m_json.data() + start, end, *value);
        // from_chars must use exactly the scanned span; an out-of-range value such as 1e999
        // returns an error and fails the reader.
        valid = error == std::errc() && stop == end;
    }
    if (!valid) {
        _fail();
        return false;
    }
    m_at = at;
    return true;
}

} // namespace tovira::offline
