#pragma once

#include <cstdint>
#include <span>
#include <string>

// One language's speech recogniser: the words heard in 16 kHz mono 16-bit samples. The
// transcription service holds one per language it understands, so a stronger engine can take
// the place of the packaged one without touching anything else.
class SpeechRecogniser {
public:
    virtual ~SpeechRecogniser() = default;

    static constexpr int kSampleRate = 16000;

    // The words heard, lower case and separated by single spaces; empty when nothing was
    // recognised. Throws std::runtime_error when the engine cannot run at all.
    [[nodiscard]] virtual std::string recognise(std::span<const int16_t> samples) const = 0;
};
