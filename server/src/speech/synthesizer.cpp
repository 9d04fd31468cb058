/*
 * Turns text into WAV bytes with libespeak-ng in synchronous mode. speak starts the library lazily
 * under the mutex. collectSamples, the registered callback, appends each chunk of samples to the
 * vector passed as user data, which wavFile then wraps with the sample rate returned at start-up.
 */
#include "speech/synthesizer.h"

#include "speech/wav.h"

#include <espeak-ng/speak_lib.h>

#include <cstdint>
#include <vector>

namespace {

// Returning 0 tells the library to keep synthesising; a call may carry no samples, which the
// checks skip.
int collectSamples(short* wav, int count, espeak_EVENT* events) {
    if (wav && count > 0 && events) {
        auto* samples = static_cast<std::vector<std::int16_t>*>(events->user_data);
        samples->insert(samples->end(), wav, wav + count);
    }
    return 0;
}

} // namespace

std::string Synthesizer::speak(std::string_view text, const char* voice) {
    std::lock_guard lock(m_mutex);
    if (m_sampleRate == 0) {
        m_sampleRate = espeak_Initialize(AUDIO_OUTPUT_SYNCHRONOUS, 0, nullptr, espeakINITIALIZE_DONT_EXIT);
        // A failed start is remembered as -1, so later calls fail at once instead of retrying.
        if (m_sampleRate <= 0)
            m_sampleRate = -1;
        else
            espeak_SetSynthCallback(collectSamples);
    }
    if (m_sampleRate < 0 || espeak_SetVoiceByName(voice) != EE_OK)
        return {};
    std::vector<std::int16_t> samples;
    const std::string terminated(text); // the library reads up to a NUL
    // The size passed includes the terminating NUL, hence the + 1.
    const auto result = espeak_Synth(terminated.c_str(), terminated.size() + 1, 0, POS_CHARACTER, 0,
                                     espeakCHARS_UTF8, nullptr, &samples);
    if (result != EE_OK || samples.empty())
        return {};
    return wavFile(samples, m_sampleRate);
}
