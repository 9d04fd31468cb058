#include "text_search.h"

#include <cstring>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace tovira::offline {

std::size_t findText(std::string_view haystack, std::size_t from, std::string_view needle) {
    const std::size_t n = haystack.size();
    const std::size_t m = needle.size();
    if (from > n || m > n - from)
        return std::string_view::npos;
    if (m == 0)
        return from;
    const char* h = haystack.data();
    std::size_t i = from;
#if defined(__SSE2__)
    if (m >= 2) {
        const __m128i first = _mm_set1_epi8(needle[0]);
        const __m128i last = _mm_set1_epi8(needle[m - 1]);
        for (; i + m - 1 + 16 <= n; i += 16) {
            const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(h + i));
            const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(h + i + m - 1));
            unsigned mask =
                unsigned(_mm_movemask_epi8(_mm_and_si128(_mm_cmpeq_epi8(a, first), _mm_cmpeq_epi8(b, last))));
            while (mask != 0) {
                const unsigned bit = unsigned(__builtin_ctz(mask));
                if (std::memcmp(h + i + bit + 1, needle.data() + 1, m - 2) == 0)
                    return i + bit;
                mask &= mask - 1;
            }
        }
    }
#endif
    const void* found = memmem(h + i, n - i, needle.data(), m);
    return found ? std::size_t(static_cast<const char*>(found) - h) : std::string_view::npos;
}

std::size_t utf16Length(std::string_view utf8) {
    std::size_t units = 0;
    for (const char c : utf8) {
        const auto b = static_cast<unsigned char>(c);
        if ((b & 0xC0) != 0x80)
            ++units;
        if (b >= 0xF0)
            ++units; // a code point outside the BMP takes a surrogate pair
    }
    return units;
}

} // namespace tovira::offline
