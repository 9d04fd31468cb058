/*
 * Keeps one WAV file per card in a folder, spoken through the shared Synthesizer. ensure serves a
 * single card on demand, and prefetch walks a list on one background jthread. Both skip a card
 * whose file already has bytes; otherwise they go through make, which writes a temporary file and
 * renames it into place. The worker holds this and raw card pointers, so the object and the cards
 * must outlive it; the destructor stops and joins it.
 */
#include "speech/card_audio.h"

#include "auth/tokens.h"

#include <sys/resource.h>
#include <unistd.h>

#include <chrono>
#include <fstream>

namespace fs = std::filesystem;

CardAudio::CardAudio(fs::path folder, Synthesizer& synthesizer)
    : m_folder(std::move(folder))
    , m_synthesizer(synthesizer) {
    // The throwing overload is used, so construction fails with an exception when the folder
    // cannot be created.
    fs::create_directories(m_folder);
}

// Stopping is only a request: join still waits for the card being spoken, because the worker
// checks the token only between cards.
CardAudio::~CardAudio() {
    if (m_worker.joinable()) {
        m_worker.request_stop();
        m_worker.join();
    }
}

std::optional<fs::path> CardAudio::ensure(const Card& card) {
    const fs::path target = m_folder / audioNameOf(card);
    std::error_code ec;
    // On a missing file, file_size sets ec and returns the all-ones value, which is > 0, so the
    // !ec test is what rejects it; an empty file counts as missing and is remade.
    if (fs::file_size(target, ec) > 0 && !ec)
        return target;
    if (!make(card, target))
        return std::nullopt;
    return target;
}

bool CardAudio::make(const Card& card, const fs::path& target) {
    const std::string wav = m_synthesizer.speak(card.term, voiceFor(card.course));
    if (wav.empty())
        return false;
    // Written aside and renamed, so a reader never sees half a file and two writers never clash.
    const fs::path partial = target.string() + ".part-" + randomHex(4);
    {
        std::ofstream out(partial, std::ios::binary | std::ios::trunc);
        out.write(wav.data(), static_cast<std::streamsize>(wav.size()));
        if (!out)
            return false;
    }
    std::error_code ec;
    // On POSIX, rename replaces an existing target atomically, so a concurrent writer of the same
    // card simply finishes first or last; if the rename fails, the part file is removed.
    fs::rename(partial, target, ec);
    if (ec)
        fs::remove(partial, ec);
    // Success means a file is at target now, so a rename that failed while another writer placed
    // the file still counts as made.
    return fs::exists(target, ec);
}

void CardAudio::prefetch(std::vector<const Card*> cards,
                         std::function<void(size_t made, size_t failed)> done) {
    // A second call replaces m_worker, and jthread's move assignment first requests stop on the
    // previous worker and joins it.
    m_worker = std::jthread([this, cards = std::move(cards), done = std::move(done)](std::stop_token stop) {
        // Background work yields the processor to requests.
        setpriority(PRIO_PROCESS, static_cast<id_t>(gettid()), 10);
        // Leftovers of a server stopped mid-write; recent ones may belong to a request in flight.
        std::error_code ec;
        const auto cutoff = fs::file_time_type::clock::now() - std::chrono::minutes(5);
        for (const auto& entry : fs::directory_iterator(m_folder, ec)) {
            if (entry.path().filename().string().find(".part-") != std::string::npos &&
                entry.last_write_time(ec) < cutoff)
                fs::remove(entry.path(), ec);
        }
        size_t made = 0;
        size_t failed = 0;
        for (const Card* card : cards) {
            // When stopped early the worker returns here without calling done.
            if (stop.stop_requested())
                return;
            const fs::path target = m_folder / audioNameOf(*card);
            if (fs::file_size(target, ec) > 0 && !ec)
                continue;
            if (make(*card, target))
                ++made;
            else
                ++failed;
        }
        // done runs on the worker thread, not on the thread that called prefetch.
        done(made, failed);
    });
}
