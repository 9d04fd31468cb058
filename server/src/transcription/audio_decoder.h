#pragma once

#include <chrono>
#include <cstdint>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

// Any common audio container and codec (MPEG-4 with AAC, WAV, Ogg, WebM, MP3, FLAC…) decoded in
// this process into 16 kHz mono 16-bit samples, the form speech recognisers take.
struct DecodedAudio {
    std::vector<int16_t> samples;
};

struct AudioRefusal {
    std::string message;
};

// The recording in `bytes`, or why it cannot be used: not audio, or longer than `maxLength`
// (decoding stops there, so a small file claiming hours of sound costs no more than that).
[[nodiscard]] std::variant<DecodedAudio, AudioRefusal> decodeSpeechAudio(std::string_view bytes,
                                                                         std::chrono::seconds maxLength);
