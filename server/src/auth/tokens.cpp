/*
 * Makes random device tokens and their stored hashes with OpenSSL. Random bytes come from
 * RAND_bytes and digests from EVP SHA-256, and both are returned as lower-case hex.
 */
#include "auth/tokens.h"

#include <openssl/evp.h>
#include <openssl/rand.h>

#include <array>
#include <stdexcept>
#include <vector>

namespace {

std::string hex(const unsigned char* data, size_t size) {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string out;
    out.reserve(size * 2);
    for (size_t i = 0; i < size; ++i) {
        // Each byte gives two characters, high nibble first: 0xA7 becomes "a7".
        out += kDigits[data[i] >> 4];
        out += kDigits[data[i] & 0x0F];
    }
    return out;
}

void fillRandom(unsigned char* data, size_t size) {
    // RAND_bytes returns 1 only on success. Any other result is thrown, so bytes that may not be
    // random are never returned.
    if (RAND_bytes(data, static_cast<int>(size)) != 1)
        throw std::runtime_error("the system's random generator failed");
}

} // namespace

std::string newDeviceToken() {
    std::array<unsigned char, 16> bytes{};
    fillRandom(bytes.data(), bytes.size());
    bytes[6] = static_cast<unsigned char>((bytes[6] & 0x0F) | 0x40); // version 4
    bytes[8] = static_cast<unsigned char>((bytes[8] & 0x3F) | 0x80); // RFC 4122 variant
    const std::string h = hex(bytes.data(), bytes.size());
    // The 32 hex characters are cut into 8-4-4-4-12 groups, which gives the 36-character UUID
    // text.
    return h.substr(0, 8) + "-" + h.substr(8, 4) + "-" + h.substr(12, 4) + "-" + h.substr(16, 4) + "-" +
           h.substr(20);
}

std::string tokenHash(std::string_view token) {
    std::array<unsigned char, EVP_MAX_MD_SIZE> digest{};
    unsigned int length = 0;
    if (EVP_Digest(token.data(), token.size(), digest.data(), &length, EVP_sha256(), nullptr) != 1)
        throw std::runtime_error("SHA-256 failed");
    // length is the digest size that EVP_Digest reports, 32 for SHA-256, so the hash has 64 hex
    // characters.
    return hex(digest.data(), length);
}

std::string randomHex(size_t bytes) {
    std::vector<unsigned char> data(bytes);
    fillRandom(data.data(), data.size());
    return hex(data.data(), data.size());
}
