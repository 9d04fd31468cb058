/*
 * Turns 16-bit samples into words with PocketSphinx, creating the decoder on the first call to
 * recognise while the instance's mutex is held. load checks that the acoustic model, language
 * model and dictionary exist under the model directory. It then builds a configuration that points
 * at them and sends the engine's log to /dev/null, and creates the decoder from it. Each recognise
 * call then decodes one utterance: start it, feed every sample as a complete utterance, end it,
 * and read the hypothesis. The destructor frees the decoder only if one was created.
 */
#include "transcription/english_recogniser.h"

#include <pocketsphinx.h>

#include <stdexcept>
#include <string_view>

EnglishRecogniser::EnglishRecogniser(std::filesystem::path modelDir)
    : m_modelDir(std::move(modelDir)) {}

EnglishRecogniser::~EnglishRecogniser() {
    if (m_decoder)
        ps_free(m_decoder);
}

// Called only from recognise with m_mutex held. It throws std::runtime_error on a missing file,
// rejected settings or a failed init; m_decoder is then still null, so the next recording tries to
// load again.
void EnglishRecogniser::load() const {
    const std::string acoustic = (m_modelDir / "en-us").string();
    const std::string language = (m_modelDir / "en-us.lm.bin").string();
    const std::string dictionary = (m_modelDir / "cmudict-en-us.dict").string();
    for (const auto& file : {acoustic, language, dictionary})
        if (!std::filesystem::exists(file))
            throw std::runtime_error("the English speech model is missing: " + file);
    cmd_ln_t* config =
        cmd_ln_init(nullptr, ps_args(), TRUE, "-hmm", acoustic.c_str(), "-lm", language.c_str(), "-dict",
                    dictionary.c_str(), "-logfn", "/dev/null", nullptr);
    if (!config)
        throw std::runtime_error("the English speech recogniser rejected its settings");
    m_decoder = ps_init(config);
    cmd_ln_free_r(config); // the decoder keeps its own reference
    if (!m_decoder)
        throw std::runtime_error("the English speech model could not be loaded from " + m_modelDir.string());
}

std::string EnglishRecogniser::recognise(std::span<const int16_t> samples) const {
    const std::lock_guard lock(m_mutex);
    if (!m_decoder)
        load();
    if (ps_start_utt(m_decoder) < 0)
        throw std::runtime_error("the English speech recogniser could not start");
    // The last argument marks the samples as one whole utterance, so the decoder searches them in
    // a single pass.
    const int processed = ps_process_raw(m_decoder, samples.data(), samples.size(), FALSE, TRUE);
    if (ps_end_utt(m_decoder) < 0 || processed < 0)
        throw std::runtime_error("the English speech recogniser failed on the recording");
    // The call needs somewhere to write the score; the value is not used.
    int32 score = 0;
    const char* heard = ps_get_hyp(m_decoder, &score);
    // A null hypothesis becomes an empty string, which is the interface's answer for nothing
    // recognised.
    return heard ? std::string(heard) : std::string();
}
