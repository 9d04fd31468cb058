/*
 * Finds a byte string in text. On x86-64, a vector scan filters start positions by two probe bytes
 * and confirms each candidate with memcmp, then leaves the tail that a full block cannot cover to
 * memmem. Elsewhere, memmem does the whole search. utf16Length counts UTF-16 units from UTF-8 lead
 * bytes.
 */
#include "text_search.h"

#include <cstring>
#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace tovira::offline {

namespace {

// The two bytes of the needle that the scan filters on: its first and its last byte that are
// not spaces, because the example search puts a space around every word and spaces are
// everywhere in the text.
struct Probe {
    std::size_t a = 0;
    std::size_t b = 0;
};

// When only one byte is not a space, b moves to the last byte so the two probes differ: for " a "
// (m 3), a is 1 and b becomes 2. A needle of spaces probes 0 and m-1.
Probe probeOf(std::string_view needle) {
    const std::size_t m = needle.size();
    std::size_t a = needle.find_first_not_of(' ');
    std::size_t b = needle.find_last_not_of(' ');
    if (a == std::string_view::npos)
        return {0, m - 1};
    if (a == b)
        b = a + 1 < m ? m - 1 : 0;
    return {a, b};
}

// Where the block scan stopped: at a match, or at the first position it did not test.
struct Scan {
    std::size_t at = 0;
    bool found = false;
};

#if defined(__x86_64__)
Scan scanSse2(const char* h, std::size_t i, std::size_t n, std::string_view needle, Probe p) {
    const std::size_t m = needle.size();
    const __m128i first = _mm_set1_epi8(needle[p.a]);
    const __m128i second = _mm_set1_epi8(needle[p.b]);
    // The load at i+p.b reads up to i+m-1+15, so this bound keeps both loads inside the haystack.
    // For example, with n 40 and m 5, blocks start at 0 and 16 and the scan stops at 32.
    for (; i + m - 1 + 16 <= n; i += 16) {
        const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(h + i + p.a));
        const __m128i y = _mm_loadu_si128(reinterpret_cast<const __m128i*>(h + i + p.b));
        auto mask =
            unsigned(_mm_movemask_epi8(_mm_and_si128(_mm_cmpeq_epi8(x, first), _mm_cmpeq_epi8(y, second))));
        // Each set bit is a start where both probes agree, taken lowest first, so the first
        // confirmed match is the earliest.
        while (mask != 0) {
            const auto bit = unsigned(__builtin_ctz(mask));
            if (std::memcmp(h + i + bit, needle.data(), m) == 0)
                return {i + bit, true};
            mask &= mask - 1;
        }
    }
    return {i, false};
}

__attribute__((target("avx2"))) Scan scanAvx2(const char* h, std::size_t i, std::size_t n,
                                              std::string_view needle, Probe p) {
    const std::size_t m = needle.size();
    const __m256i first = _mm256_set1_epi8(needle[p.a]);
    const __m256i second = _mm256_set1_epi8(needle[p.b]);
    for (; i + m - 1 + 32 <= n; i += 32) {
        const __m256i x = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(h + i + p.a));
        const __m256i y = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(h + i + p.b));
        auto mask = unsigned(_mm256_movemask_epi8(
            _mm256_and_si256(_mm256_cmpeq_epi8(x, first), _mm256_cmpeq_epi8(y, second))));
        while (mask != 0) {
            const auto bit = unsigned(__builtin_ctz(mask));
            if (std::memcmp(h + i + bit, needle.data(), m) == 0)
                return {i + bit, true};
            mask &= mask - 1;
        }
    }
    return {i, false};
}

const bool hasAvx2 = __builtin_cpu_supports("avx2");
#endif

} // namespace

std::size_t findText(std::string_view haystack, std::size_t from, std::string_view needle) {
    const std::size_t n = haystack.size();
    const std::size_t m = needle.size();
    // Written as m > n - from so that from + m cannot overflow.
    if (from > n || m > n - from)
        return std::string_view::npos;
    if (m == 0)
        return from;
    const char* h = haystack.data();
    std::size_t i = from;
#if defined(__x86_64__)
    if (m >= 2) {
        const Probe probe = probeOf(needle);
        const Scan scan = hasAvx2 ? scanAvx2(h, i, n, needle, probe) : scanSse2(h, i, n, needle, probe);
        if (scan.found)
            return scan.at;
        i = scan.at;
    }
#endif
    // Finishes from the first start the block scan did not test, or searches everything for a
    // one-byte needle.
    const void* found = memmem(h + i, n - i, needle.data(), m);
    return found ? std::size_t(static_cast<const char*>(found) - h) : std::string_view::npos;
}

std::size_t utf16Length(std::string_view utf8) {
    std::size_t units = 0;
    for (const char c : utf8) {
        const auto b = static_cast<unsigned char>(c);
        // Each byte that is not a continuation byte (10xxxxxx) starts a code point.
        if ((b & 0xC0) != 0x80)
            ++units;
        if (b >= 0xF0)
            ++units; // a code point outside the BMP takes a surrogate pair
    }
    return units;
}

} // namespace tovira::offline
