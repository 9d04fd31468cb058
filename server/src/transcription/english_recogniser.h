#pragma once

#include "transcription/speech_recogniser.h"

#include <filesystem>
#include <mutex>

struct ps_decoder_s;

// English speech through the packaged recogniser and its US English model, in this process.
// The model is loaded on the first recording (about a second) and then kept; one recording is
// decoded at a time, since a decoder holds the state of the utterance it is in.
class EnglishRecogniser final : public SpeechRecogniser {
public:
    explicit EnglishRecogniser(std::filesystem::path modelDir);
    ~EnglishRecogniser() override;
    EnglishRecogniser(const EnglishRecogniser&) = delete;
    EnglishRecogniser& operator=(const EnglishRecogniser&) = delete;

    [[nodiscard]] std::string recognise(std::span<const int16_t> samples) const override;

private:
    void load() const;

    std::filesystem::path m_modelDir;
    mutable std::mutex m_mutex;
    mutable ps_decoder_s* m_decoder = nullptr;
};
