#pragma once

#include <mutex>
#include <string>
#include <string_view>

// Speech from libespeak-ng, in process. The library keeps global state and is not thread-safe,
// so every use goes through one mutex; it is initialised on first use, keeping start-up fast.
class Synthesizer {
public:
    Synthesizer() = default;
    Synthesizer(const Synthesizer&) = delete;
    Synthesizer& operator=(const Synthesizer&) = delete;

    // The text spoken by the named voice as a WAV file (16-bit mono PCM); empty on failure.
    [[nodiscard]] std::string speak(std::string_view text, const char* voice);

private:
    std::mutex m_mutex;
    int m_sampleRate = 0; // 0: not initialised yet; -1: the library failed to start
};
