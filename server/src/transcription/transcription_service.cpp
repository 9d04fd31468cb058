/*
 * Sends an uploaded recording to the recogniser registered for its language and turns every
 * outcome into a transcript or a status with a message. An unregistered language gets 501, with a
 * dedicated message for "pt". Audio the decoder refuses gets 400 with the decoder's reason. A
 * std::runtime_error from the recogniser is logged and becomes 503.
 */
#include "transcription/transcription_service.h"

#include "transcription/audio_decoder.h"

#include <iostream>
#include <stdexcept>

void TranscriptionService::addRecogniser(std::string language, std::unique_ptr<SpeechRecogniser> recogniser) {
    // Registering the same language twice replaces and destroys the earlier recogniser.
    m_recognisers[std::move(language)] = std::move(recogniser);
}

std::variant<std::string, TranscriptionService::Failure>
TranscriptionService::transcribe(std::string_view language, std::string_view recording) const {
    // The map's std::less<> comparator lets it be searched with a string_view without building a
    // std::string.
    const auto found = m_recognisers.find(language);
    if (found == m_recognisers.end()) {
        if (language == "pt")
            return Failure{501,
                           "Speech recognition for Portuguese is not available on this server: no recogniser "
                           "for it is packaged. Type your reply instead."};
        return Failure{501, "Speech recognition for this language is not available on this server"};
    }
    // Recordings longer than kMaxLength are the decoder's to refuse.
    auto decoded = decodeSpeechAudio(recording, kMaxLength);
    if (const auto* refusal = std::get_if<AudioRefusal>(&decoded))
        return Failure{400, refusal->message};
    try {
        return found->second->recognise(std::get<DecodedAudio>(decoded).samples);
    } catch (const std::runtime_error& e) {
        std::cerr << "tovira-server: speech recognition: " << e.what() << std::endl;
        return Failure{503, "Speech recognition is not working on this server right now"};
    }
}
