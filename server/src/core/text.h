#pragma once

#include <string>
#include <string_view>

// Small text helpers for UTF-8 input from the content files and from requests.

[[nodiscard]] std::string trim(std::string_view text);

// Lower case, accents removed, runs of blanks made one space: the form in which look-ups
// compare words, so "Pequeno-Almoço" finds "pequeno-almoço".
[[nodiscard]] std::string fold(std::string_view text);

// Length in code points; invalid bytes count one each.
[[nodiscard]] size_t codePointCount(std::string_view text);

// 32-bit FNV-1a in eight hex digits: a stable, short fingerprint (not for secrets).
[[nodiscard]] std::string fingerprint(std::string_view text);

// Decodes one code point at `pos`, advancing it; an invalid byte comes back as U+FFFD.
char32_t nextCodePoint(std::string_view text, size_t& pos);
void appendUtf8(std::string& out, char32_t cp);
// True when `text` is well-formed UTF-8 (no overlong forms, surrogates or values past U+10FFFF).
[[nodiscard]] bool isValidUtf8(std::string_view text);
