/*
 * Splits UTF-8 text into words and changes the case of letters by fixed code-point offsets, with
 * no locale tables. splitWords walks the text one code point at a time through nextCodePoint,
 * gathering letters and holding back one hyphen or apostrophe until a letter follows it.
 * lowerCase, startsUpper and capitalised all rest on the same two offset maps, so they agree on
 * which letters have a case.
 */
#include "translate/text_words.h"

#include "core/text.h"

#include <cctype>

namespace {

// Every code point from 0xC0 up is a letter except the few listed ones and the 0x2000–0x2BFF
// range, so digits, spaces and ASCII punctuation end a word.
bool isLetter(char32_t cp) {
    return (cp >= 'a' && cp <= 'z') || (cp >= 'A' && cp <= 'Z') ||
           (cp >= 0xC0 && cp != 0xD7 && cp != 0xF7 && !(cp >= 0x2000 && cp <= 0x2BFF) && cp != 0xFFFD);
}

// Latin-1 capitals are 0x20 below their small letters; Cyrillic А–Я 0x20 below а–я, Ѐ–Џ 0x50.
char32_t lowerOf(char32_t cp) {
    // Example: 'Ã' at 0xC3 becomes 0xE3 'ã'; code points outside the listed ranges come back
    // unchanged.
    if ((cp >= 'A' && cp <= 'Z') || (cp >= 0xC0 && cp <= 0xDE && cp != 0xD7) || (cp >= 0x410 && cp <= 0x42F))
        return cp + 0x20;
    if (cp >= 0x400 && cp <= 0x40F)
        return cp + 0x50;
    return cp;
}

// The mirror of lowerOf; 0xFF is outside the range and stays as it is.
char32_t upperOf(char32_t cp) {
    if ((cp >= 'a' && cp <= 'z') || (cp >= 0xE0 && cp <= 0xFE && cp != 0xF7) || (cp >= 0x430 && cp <= 0x44F))
        return cp - 0x20;
    if (cp >= 0x450 && cp <= 0x45F)
        return cp - 0x50;
    return cp;
}

} // namespace

std::vector<TextWord> splitWords(std::string_view text) {
    std::vector<TextWord> words;
    size_t pos = 0;
    TextWord current;
    size_t joinerAt = std::string_view::npos; // a hyphen or apostrophe waiting for a letter
    while (pos < text.size()) {
        const size_t start = pos;
        // nextCodePoint moves pos past one code point while start keeps its first byte, so offsets
        // and slices are counted in bytes.
        const char32_t cp = nextCodePoint(text, pos);
        if (isLetter(cp)) {
            // A waiting joiner is copied only when a letter follows it, so a trailing hyphen in
            // "bem-" is dropped and the word is "bem".
            if (current.text.empty())
                current.offset = start;
            else if (joinerAt != std::string_view::npos)
                current.text.append(text.substr(joinerAt, start - joinerAt));
            joinerAt = std::string_view::npos;
            current.text.append(text.substr(start, pos - start));
            continue;
        }
        const bool joiner = cp == '-' || cp == '\'' || cp == 0x2019;
        // Only one joiner may wait: in "a--b" the second hyphen falls through and ends the word,
        // giving "a" and "b"; a joiner before any letter is ignored.
        if (joiner && !current.text.empty() && joinerAt == std::string_view::npos) {
            joinerAt = start;
            continue;
        }
        // Any other character ends the current word and drops a waiting joiner.
        if (!current.text.empty())
            words.push_back(std::move(current));
        current = {};
        joinerAt = std::string_view::npos;
    }
    if (!current.text.empty())
        words.push_back(std::move(current));
    return words;
}

std::string lowerCase(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    size_t pos = 0;
    while (pos < text.size())
        appendUtf8(out, lowerOf(nextCodePoint(text, pos)));
    return out;
}

// A capital is any first code point that lowerOf changes, so letters outside its ranges never
// count as capitals.
bool startsUpper(std::string_view word) {
    size_t pos = 0;
    if (word.empty())
        return false;
    const char32_t cp = nextCodePoint(word, pos);
    return lowerOf(cp) != cp;
}

// Only the first code point changes; the bytes after it are copied unchanged.
std::string capitalised(std::string_view word) {
    size_t pos = 0;
    if (word.empty())
        return {};
    std::string out;
    appendUtf8(out, upperOf(nextCodePoint(word, pos)));
    out.append(word.substr(pos));
    return out;
}
