#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace tovira::offline {

// Reads the JSON of a pack file in one pass, straight from the unpacked text. A pack is a long
// list of small rows read once: a general parser's index of every token would be written once
// and read once, and on first use those fresh pages cost more than the reading itself.
//
// Every step checks the grammar. The first error stops the reader for good: each later call
// does nothing, and failed() tells the caller to give up on the whole pack.
class JsonReader {
public:
    enum class Kind { Object, Array, String, Number, Literal, Invalid };

    // Nesting deeper than this fails the pack rather than the thread's stack.
    static constexpr int kMaxDepth = 1024;

    // The text is checked for valid UTF-8 here, once.
    explicit JsonReader(std::string_view json);

    [[nodiscard]] bool failed() const { return m_failed; }
    // The kind of the next value, from its first byte.
    [[nodiscard]] Kind peek() {
        _skipSpace();
        if (m_failed || m_at >= m_json.size())
            return Kind::Invalid;
        switch (m_json[m_at]) {
        case '{':
            return Kind::Object;
        case '[':
            return Kind::Array;
        case '"':
            return Kind::String;
        case 't':
        case 'f':
        case 'n':
            return Kind::Literal;
        case '-':
            return Kind::Number;
        default:
            return m_json[m_at] >= '0' && m_json[m_at] <= '9' ? Kind::Number : Kind::Invalid;
        }
    }
    // Reads '[' or '{'.
    void open(char bracket) {
        if (_expect(bracket))
            m_afterOpen = true;
    }
    // Call before each item of the array or object just opened: true when an item follows, false
    // when the list has ended (its closing bracket is read) or the reader failed.
    [[nodiscard]] bool more(char close) {
        _skipSpace();
        if (m_failed || m_at >= m_json.size()) {
            _fail();
            return false;
        }
        const bool first = m_afterOpen;
        m_afterOpen = false;
        if (m_json[m_at] == close) {
            ++m_at;
            return false;
        }
        return first || _expect(',');
    }
    // A field's name and the colon after it. Names without escapes point into the text; others
    // into a buffer that the next name replaces.
    [[nodiscard]] std::string_view key() {
        _skipSpace();
        std::string_view plain;
        if (!_plainString(plain)) {
            m_scratch.clear();
            if (!_escapedString(m_scratch))
                return {};
            plain = m_scratch;
        }
        return _expect(':') ? plain : std::string_view();
    }
    // A text or null. A text is appended to arena and gives true; null gives false.
    bool text(std::string& arena) {
        _skipSpace();
        std::string_view plain;
        if (_plainString(plain)) {
            arena.append(plain);
            return true;
        }
        return _textOrNull(arena);
    }
    // A number, or null (gives false).
    bool number(double& value);
    // Reads a value of any kind and everything inside it, so that broken JSON in a value nobody
    // uses still fails the pack. depth is the value's nesting level.
    void skip(int depth);
    // Whether the whole text was read without error: anything after the top-level value fails.
    [[nodiscard]] bool finish();

private:
    // The bytes that end a plain run inside a string: its closing quote, an escape, or a control
    // character, which a string may not hold as it is.
    static constexpr std::array<bool, 256> kStringStops = [] {
        std::array<bool, 256> stops{};
        for (std::size_t c = 0; c < 0x20; ++c)
            stops[c] = true;
        stops[std::uint8_t('"')] = stops[std::uint8_t('\\')] = true;
        return stops;
    }();

    void _fail() { m_failed = true; }
    void _skipSpace() {
        while (m_at < m_json.size() &&
               (m_json[m_at] == ' ' || m_json[m_at] == '\n' || m_json[m_at] == '\r' || m_json[m_at] == '\t'))
            ++m_at;
    }
    bool _expect(char c) {
        _skipSpace();
        if (m_failed || m_at >= m_json.size() || m_json[m_at] != c) {
            _fail();
            return false;
        }
        ++m_at;
        return true;
    }
    // A string at m_at that holds no escapes: its inside, straight from the text. Anything else
    // is left for the slower readers below.
    bool _plainString(std::string_view& plain) {
        if (m_failed || m_at >= m_json.size() || m_json[m_at] != '"')
            return false;
        std::size_t end = m_at + 1;
        while (end < m_json.size() && !kStringStops[std::uint8_t(m_json[end])])
            ++end;
        if (end >= m_json.size() || m_json[end] != '"')
            return false;
        plain = m_json.substr(m_at + 1, end - m_at - 1);
        m_at = end + 1;
        return true;
    }
    // Any string at m_at, unescaped into out.
    bool _escapedString(std::string& out);
    bool _textOrNull(std::string& arena);
    bool _null();
    bool _literal();
    bool _number(double* value);

    std::string_view m_json;
    std::size_t m_at = 0;
    bool m_failed = false;
    bool m_afterOpen = false;
    std::string m_scratch;
};

} // namespace tovira::offline
