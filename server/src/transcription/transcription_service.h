#pragma once

#include "transcription/speech_recogniser.h"

#include <chrono>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <variant>

// The words heard in an uploaded recording: the recording is decoded whatever its container,
// then given to the recogniser of its language.
class TranscriptionService {
public:
    // The longest recording taken: a spoken reply to the coach is a sentence or two.
    static constexpr std::chrono::seconds kMaxLength{120};

    struct Failure {
        int status;
        std::string message;
    };

    // `language` is "pt" or "en"; one without a recogniser is answered plainly.
    void addRecogniser(std::string language, std::unique_ptr<SpeechRecogniser> recogniser);

    // The transcript (empty when nothing was recognised), or why there is none.
    [[nodiscard]] std::variant<std::string, Failure> transcribe(std::string_view language,
                                                                std::string_view recording) const;

private:
    std::map<std::string, std::unique_ptr<SpeechRecogniser>, std::less<>> m_recognisers;
};
