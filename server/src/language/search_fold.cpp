/*
 * Lower-cases, strips and de-accents text one code point at a time so that typed and stored words
 * compare equal, and tells whether folded text holds a Cyrillic letter.
 */
#include "language/search_fold.h"

#include "core/text.h"

namespace {

// Upper case becomes lower by a fixed offset per block: 'A' (0x41) becomes 0x61, and in
// 0x0100–0x017F an even code point becomes the odd one after it, 0x0100 to 0x0101.
char32_t lower(char32_t cp) {
    if (cp >= U'A' && cp <= U'Z')
        return cp + 32;
    if (cp >= 0xC0 && cp <= 0xDE && cp != 0xD7)
        return cp + 32;
    if (cp >= 0x0410 && cp <= 0x042F) // А–Я
        return cp + 32;
    if (cp >= 0x0400 && cp <= 0x040F) // Ѐ–Џ, Ё among them
        return cp + 80;
    if (cp >= 0x0100 && cp <= 0x017F && cp % 2 == 0 && cp != 0x0130 && cp != 0x0138)
        return cp + 1;
    return cp;
}

bool dropped(char32_t cp) {
    return cp == 0x27 || cp == 0x2019 || cp == 0x60 || cp == 0xB4 || cp == 0x301;
}

char32_t plain(char32_t cp) {
    switch (cp) {
    case U'á':
    case U'à':
    case U'â':
    case U'ã':
    case U'ä':
        return U'a';
    case U'é':
    case U'ê':
    case U'è':
    case U'ë':
        return U'e';
    case U'í':
    case U'ì':
        return U'i';
    case U'ó':
    case U'ô':
    case U'õ':
    case U'ò':
        return U'o';
    case U'ú':
    case U'ù':
    case U'ü':
        return U'u';
    case U'ç':
        return U'c';
    case U'ñ':
        return U'n';
    default:
        return cp;
    }
}

} // namespace

std::string foldForSearch(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (size_t pos = 0; pos < text.size();) {
        // Lower-casing runs before plain(), whose cases are all lower case, so 'É' (0xC9) becomes
        // 'é' (0xE9) and then 'e'; the loop has no step of its own and moves only as nextCodePoint
        // moves pos.
        const char32_t cp = lower(nextCodePoint(text, pos));
        if (!dropped(cp))
            appendUtf8(out, plain(cp));
    }
    return trim(out);
}

bool hasCyrillicLetter(std::string_view folded) {
    for (size_t pos = 0; pos < folded.size();) {
        const char32_t cp = nextCodePoint(folded, pos);
        // Only the lower-case range and ё are checked, so the input is expected to be folded
        // already.
        if ((cp >= 0x0430 && cp <= 0x044F) || cp == 0x0451)
            return true;
    }
    return false;
}
