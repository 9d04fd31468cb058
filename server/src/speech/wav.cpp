/*
 * Serialises 16-bit mono samples into a RIFF/WAVE file with the standard 44-byte header, held in a
 * std::string. Every field is written little-endian by hand, so the output does not depend on the
 * host's byte order.
 */
#include "speech/wav.h"

namespace {

// Least significant byte first, as RIFF requires.
void put32(std::string& out, std::uint32_t v) {
    for (int i = 0; i < 4; ++i)
        out += static_cast<char>((v >> (8 * i)) & 0xFF);
}

void put16(std::string& out, std::uint16_t v) {
    out += static_cast<char>(v & 0xFF);
    out += static_cast<char>(v >> 8);
}

} // namespace

std::string wavFile(const std::vector<std::int16_t>& samples, int sampleRate) {
    // Two bytes per sample. RIFF sizes are 32-bit, so the samples must stay under 4 GiB.
    const auto dataBytes = static_cast<std::uint32_t>(samples.size() * 2);
    std::string out;
    out.reserve(44 + dataBytes);
    out += "RIFF";
    // Counts every byte after this field: the 36 header bytes from "WAVE" through the data size,
    // plus the samples. For example, 1000 samples give 2000 + 36 = 2036.
    put32(out, 36 + dataBytes);
    out += "WAVEfmt ";
    put32(out, 16);                                         // format chunk size
    put16(out, 1);                                          // PCM
    put16(out, 1);                                          // mono
    put32(out, static_cast<std::uint32_t>(sampleRate));     // samples per second
    put32(out, static_cast<std::uint32_t>(sampleRate * 2)); // bytes per second
    put16(out, 2);                                          // bytes per frame
    put16(out, 16);                                         // bits per sample
    out += "data";
    put32(out, dataBytes);
    for (const std::int16_t s : samples)
        put16(out, static_cast<std::uint16_t>(s));
    return out;
}
