#pragma once

#include <cstdint>
#include <string>
#include <vector>

// A RIFF/WAVE file of 16-bit mono PCM samples.
[[nodiscard]] std::string wavFile(const std::vector<std::int16_t>& samples, int sampleRate);
