#include "gunzip.h"

#include "page_warmer.h"

#include <libdeflate.h>
#include <memory>

namespace tovira::offline {

namespace {

struct DecompressorDeleter {
    void operator()(libdeflate_decompressor* d) const { libdeflate_free_decompressor(d); }
};

// Deflate cannot expand by more than about 1032 to 1; a trailer claiming more is a lie that
// would only make us allocate too much.
constexpr std::size_t kMaxRatio = 1032;
// Ten times the largest pack read; a trailer within the ratio could still ask for gigabytes.
constexpr std::size_t kLargestText = std::size_t(512) << 20;

} // namespace

std::optional<simdjson::padded_string> gunzip(std::string_view compressed) {
    // Header (10 bytes) and trailer (CRC-32, then the length modulo 2^32, little-endian).
    if (compressed.size() < 18)
        return std::nullopt;
    const auto* tail = reinterpret_cast<const unsigned char*>(compressed.data() + compressed.size() - 4);
    const std::size_t stated = std::size_t(tail[0]) | std::size_t(tail[1]) << 8 | std::size_t(tail[2]) << 16 |
                               std::size_t(tail[3]) << 24;
    if (stated > compressed.size() * kMaxRatio || stated > kLargestText)
        return std::nullopt;
    std::unique_ptr<libdeflate_decompressor, DecompressorDeleter> decompressor(
        libdeflate_alloc_decompressor());
    if (!decompressor)
        return std::nullopt;
    // Not zeroed first: the text is written once, by the decompressor.
    simdjson::padded_string out(stated);
    if (out.data() == nullptr)
        return std::nullopt;
    std::size_t inUsed = 0;
    std::size_t outUsed = 0;
    libdeflate_result result = LIBDEFLATE_BAD_DATA;
    {
        const PageWarmer warmer({{out.data(), stated}});
        result = libdeflate_gzip_decompress_ex(decompressor.get(), compressed.data(), compressed.size(),
                                               out.data(), stated, &inUsed, &outUsed);
    }
    if (result != LIBDEFLATE_SUCCESS || outUsed != stated || inUsed != compressed.size())
        return std::nullopt;
    return out;
}

} // namespace tovira::offline
