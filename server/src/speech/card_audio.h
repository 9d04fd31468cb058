#pragma once

#include "content/card.h"
#include "speech/synthesizer.h"

#include <filesystem>
#include <functional>
#include <optional>
#include <thread>
#include <vector>

// Card audio files, spoken once and kept in the data folder under their audio names. Missing
// files are made on request, and the whole content is made ahead in a background thread so
// requests seldom wait.
class CardAudio {
public:
    CardAudio(std::filesystem::path folder, Synthesizer& synthesizer);
    CardAudio(const CardAudio&) = delete;
    CardAudio& operator=(const CardAudio&) = delete;
    ~CardAudio();

    // The card's audio file, made now if missing; none when speech failed.
    [[nodiscard]] std::optional<std::filesystem::path> ensure(const Card& card);

    // Makes the missing files of `cards` one after the other, then calls `done` with how many
    // it made. Stops early when the object is destroyed.
    void prefetch(std::vector<const Card*> cards, std::function<void(size_t made, size_t failed)> done);

private:
    bool make(const Card& card, const std::filesystem::path& target);

    std::filesystem::path m_folder;
    Synthesizer& m_synthesizer;
    std::jthread m_worker;
};
