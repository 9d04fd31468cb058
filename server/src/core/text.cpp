/*
 * Provides UTF-8 helpers for content and request text: a lenient decoder and encoder, a strict
 * validator, trimming, folding for look-ups, code point counting and an FNV-1a fingerprint. fold
 * and codePointCount step through text with nextCodePoint, so malformed bytes never stop them.
 * Each bad byte becomes U+FFFD or counts as one.
 */
#include "core/text.h"

#include <array>
#include <cstdint>
#include <cstdio>

namespace {

constexpr std::string_view kBlanks = " \t\r\n\f\v";

} // namespace

// Reads one sequence by its lead byte; s[pos] is read unchecked, so pos must be below s.size().
// When a continuation byte is missing or past the end, only the lead byte is consumed and U+FFFD
// is returned. A lone trailing 0xC3, for example, advances pos by one. Overlong forms decode as
// written; isValidUtf8 is the strict check.
char32_t nextCodePoint(std::string_view s, size_t& pos) {
    const auto b0 = static_cast<unsigned char>(s[pos]);
    auto cont = [&](size_t i) -> int {
        if (pos + i >= s.size())
            return -1;
        const auto b = static_cast<unsigned char>(s[pos + i]);
        return (b & 0xC0) == 0x80 ? (b & 0x3F) : -1;
    };
    if (b0 < 0x80) {
        ++pos;
        return b0;
    }
    if ((b0 & 0xE0) == 0xC0 && cont(1) >= 0) {
        const char32_t cp = ((b0 & 0x1F) << 6) | cont(1);
        pos += 2;
        return cp;
    }
    if ((b0 & 0xF0) == 0xE0 && cont(1) >= 0 && cont(2) >= 0) {
        const char32_t cp = ((b0 & 0x0F) << 12) | (cont(1) << 6) | cont(2);
        pos += 3;
        return cp;
    }
    if ((b0 & 0xF8) == 0xF0 && cont(1) >= 0 && cont(2) >= 0 && cont(3) >= 0) {
        const char32_t cp = ((b0 & 0x07) << 18) | (cont(1) << 12) | (cont(2) << 6) | cont(3);
        pos += 4;
        return cp;
    }
    ++pos;
    return 0xFFFD;
}

// Picks one to four bytes by the size of cp; U+00E9, for example, becomes 0xC3 0xA9.
void appendUtf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

bool isValidUtf8(std::string_view text) {
    size_t i = 0;
    while (i < text.size()) {
        const auto b0 = static_cast<unsigned char>(text[i]);
        size_t extra = 0;
        char32_t cp = 0;
        char32_t smallest = 0;
        if (b0 < 0x80) {
            ++i;
            continue;
        } else if ((b0 & 0xE0) == 0xC0) {
            extra = 1, cp = b0 & 0x1F, smallest = 0x80;
        } else if ((b0 & 0xF0) == 0xE0) {
            extra = 2, cp = b0 & 0x0F, smallest = 0x800;
        } else if ((b0 & 0xF8) == 0xF0) {
            extra = 3, cp = b0 & 0x07, smallest = 0x10000;
        } else {
            return false;
        }
        // i + extra must index the last byte of the sequence, so a two-byte lead in the final
        // position is cut short and fails.
        if (i + extra >= text.size())
            return false;
        for (size_t k = 1; k <= extra; ++k) {
            const auto b = static_cast<unsigned char>(text[i + k]);
            if ((b & 0xC0) != 0x80)
                return false;
            cp = (cp << 6) | (b & 0x3F);
        }
        // Overlong encodings, UTF-16 surrogates and values past Unicode are not text.
        if (cp < smallest || (cp >= 0xD800 && cp <= 0xDFFF) || cp > 0x10FFFF)
            return false;
        i += extra + 1;
    }
    return true;
}

namespace {

// Base letters of U+00C0..U+00FF, lower case; '\0' where the character has no plain base.
using namespace std::string_view_literals;
constexpr std::string_view kLatin1Base = "aaaaaaaceeeeiiii"
                                         "dnooooo\0ouuuuyts"
                                         "aaaaaaaceeeeiiii"
                                         "dnooooo\0ouuuuyty"sv;
static_assert(kLatin1Base.size() == 64);

} // namespace

// Removes kBlanks from both ends only. An empty or all-blank text gives an empty string.
std::string trim(std::string_view text) {
    const auto first = text.find_first_not_of(kBlanks);
    if (first == std::string_view::npos)
        return {};
    const auto last = text.find_last_not_of(kBlanks);
    return std::string(text.substr(first, last - first + 1));
}

// Collapses blanks lazily: a space is written only when a non-blank follows and out is not empty.
// Leading and trailing blanks vanish, and "  Bom   dia " gives "bom dia".
std::string fold(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    bool pendingSpace = false;
    size_t pos = 0;
    while (pos < text.size()) {
        char32_t cp = nextCodePoint(text, pos);
        // Only these five count as blanks here, including NBSP. Form feed and vertical tab, which
        // trim removes, are kept.
        if (cp == ' ' || cp == '\t' || cp == '\n' || cp == '\r' || cp == 0xA0) {
            pendingSpace = !out.empty();
            continue;
        }
        if (pendingSpace) {
            out += ' ';
            pendingSpace = false;
        }
        // ASCII upper case, and U+00C0..U+00FF where the table has an entry, become one lower-case
        // ASCII letter. Table entries of '\0' and all other code points except the oe ligatures
        // are re-encoded unchanged.
        if (cp >= 'A' && cp <= 'Z') {
            out += static_cast<char>(cp - 'A' + 'a');
        } else if (cp >= 0xC0 && cp <= 0xFF && kLatin1Base[cp - 0xC0] != '\0') {
            out += kLatin1Base[cp - 0xC0];
        } else if (cp == 0x152 || cp == 0x153) {
            out += "oe";
        } else {
            appendUtf8(out, cp);
        }
    }
    return out;
}

// A malformed byte advances one position and counts once, so the result never exceeds text.size().
size_t codePointCount(std::string_view text) {
    size_t count = 0;
    size_t pos = 0;
    while (pos < text.size()) {
        nextCodePoint(text, pos);
        ++count;
    }
    return count;
}

// Runs 32-bit FNV-1a over the raw bytes: XOR each byte, then multiply by the FNV prime, wrapping
// mod 2^32. The output is always eight zero-padded lower-case hex digits, which with the
// terminator fill the nine-byte buffer.
std::string fingerprint(std::string_view text) {
    std::uint32_t hash = 2166136261u;
    for (const char c : text) {
        hash ^= static_cast<unsigned char>(c);
        hash *= 16777619u;
    }
    std::array<char, 9> buf{};
    std::snprintf(buf.data(), buf.size(), "%08x", hash);
    return buf.data();
}
