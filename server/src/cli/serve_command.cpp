/*
 * Starts the server and runs it until a stop signal arrives. It blocks the stop signals before any
 * other thread exists, then loads the content, language tools, coach scenes and text recognition,
 * printing each part's warnings under that part's name. It builds every service over one database
 * and clock, binds the port and creates the signal waiter, then starts card audio in the
 * background and runs the server. The services are locals that AppContext and the server refer to.
 * They are declared before the server, so they are destroyed after it.
 */
#include "cli/serve_command.h"

#include "coach/coach_service.h"
#include "coach/coach_store.h"
#include "coach/scene.h"
#include "content/catalogue.h"
#include "http/http_server.h"
#include "language/language_data.h"
#include "reading/daily_limit.h"
#include "reading/portuguese_analyser.h"
#include "reading/reading_service.h"
#include "review/review_service.h"
#include "speech/card_audio.h"
#include "speech/synthesizer.h"
#include "stats/stats_service.h"
#include "storage/data_folder.h"
#include "storage/database.h"
#include "transcription/english_recogniser.h"
#include "transcription/transcription_service.h"
#include "translate/machine_translator.h"
#include "translate/portuguese_checker.h"
#include "translate/translation_service.h"
#include "vision/text_reader.h"

#include <pthread.h>
#include <signal.h>

#include <atomic>
#include <iostream>
#include <thread>

namespace {

// Stop signals are taken by one thread with sigwait, so stopping runs as ordinary code and
// not inside a signal handler.
class StopOnSignal {
public:
    // The mask is set before the waiter starts, so the waiter inherits it and sigwait can take
    // SIGINT or SIGTERM. A signal then ends in server.stop() instead of the default action of
    // killing the process.
    explicit StopOnSignal(HttpServer& server) {
        sigset_t set = signals();
        pthread_sigmask(SIG_BLOCK, &set, nullptr);
        m_waiter = std::thread([this, &server, set] {
            int signal = 0;
            sigwait(&set, &signal);
            // When the destructor wakes the waiter, m_leaving is already true. The destructor's
            // own SIGTERM then does not call stop.
            if (!m_leaving)
                server.stop();
        });
    }
    ~StopOnSignal() {
        m_leaving = true;
        pthread_kill(m_waiter.native_handle(), SIGTERM); // wakes the waiter if no signal came
        m_waiter.join();
    }

    // Blocks the stop signals in the calling thread and every thread it starts later.
    static void blockInThisThread() {
        sigset_t set = signals();
        pthread_sigmask(SIG_BLOCK, &set, nullptr);
    }

private:
    static sigset_t signals() {
        sigset_t set;
        sigemptyset(&set);
        sigaddset(&set, SIGINT);
        sigaddset(&set, SIGTERM);
        return set;
    }

    std::thread m_waiter;
    std::atomic<bool> m_leaving = false;
};

} // namespace

// Blocking first means every thread the services and the server start later inherits the mask.
// Only the waiter's sigwait then receives the stop signals.
int runServe(const CommandLine& line) {
    StopOnSignal::blockInThisThread();
    preparePrivateDataFolder(line.dataDir);
    Database database(line.dataDir / "tovira.db");

    std::vector<std::string> warnings;
    // Each part's warnings under its own name, once.
    const auto report = [&warnings](const char* part) {
        for (const auto& warning : warnings)
            std::cerr << "tovira-server: " << part << ": " << warning << "\n";
        warnings.clear();
    };
    const Catalogue catalogue(line.contentDir, warnings);
    report("content");
    const LanguageData language(line.packsDir, warnings);
    report("language data");
    const PortugueseAnalyser analyser(
        std::filesystem::path(TOVIRA_APERTIUM_DIR) / "apertium-por-cat" / "por-cat.automorf.bin", warnings);
    const PortugueseChecker checker(std::filesystem::path(TOVIRA_DEFAULT_CONTENT_DIR) / "language" /
                                        "br_usage.tsv",
                                    TOVIRA_HUNSPELL_PT, analyser, warnings);
    report("language tools");
    const SceneBook scenes(std::filesystem::path(TOVIRA_DEFAULT_CONTENT_DIR) / "coach", warnings);
    report("coach");
    const TextReader textReader(TOVIRA_TESSDATA_DIR, warnings);
    report("text recognition");
    // The translator takes no warnings list, so nothing is reported for it.
    const MachineTranslator translator(std::filesystem::path(TOVIRA_APERTIUM_DIR) / "modes");
    const TranslationService translation(language, analyser, checker, translator);

    const Clock clock(line.now);
    Synthesizer synthesizer;
    CardAudio audio(line.dataDir / "audio", synthesizer);
    ReviewService review(catalogue, database, clock);
    StatsService stats(catalogue, database, clock);
    const ReadingService reading(catalogue, database, analyser, translation);
    DailyLimit readLimit(database, line.readLimit);
    CoachStore coachStore(database);
    // The model coach is built only when --coach-llm was given. Otherwise CoachService gets none
    // and every reply is scripted.
    CoachService coach(scenes, coachStore, checker,
                       line.coachLlm ? std::optional(LlmCoach(*line.coachLlm, line.coachLlmModel))
                                     : std::nullopt);
    TranscriptionService transcription;
    transcription.addRecogniser("en", std::make_unique<EnglishRecogniser>(TOVIRA_POCKETSPHINX_MODEL_DIR));
    AppContext app{catalogue, database,    clock,   review,    stats, synthesizer, audio,
                   language,  translation, reading, readLimit, coach, textReader,  transcription};

    HttpServer server(app);
    // bind gives either the bound port as an int or the failure reason as a string. The address
    // printed below uses the port bind returned, not the requested one.
    const auto bound = server.bind(line.port);
    if (const auto* why = std::get_if<std::string>(&bound)) {
        std::cerr << "tovira-server: cannot listen on 127.0.0.1:" << line.port << ": " << *why << "\n";
        return 1;
    }
    // The stopper exists only after a successful bind, so the early return above starts no waiter
    // thread. Declared after the server, it is destroyed first, and the waiter is joined while the
    // server still exists.
    StopOnSignal stopper(server);
    std::cout << "tovira-server: " << catalogue.size() << " cards, data in " << line.dataDir.string() << "\n"
              << "tovira-server listening on http://127.0.0.1:" << std::get<int>(bound) << std::endl;

    // These are raw pointers to cards the catalogue owns, and the catalogue lives until runServe
    // returns. The callback prints how many audio files were made and how many failed.
    std::vector<const Card*> cards;
    for (const auto& card : catalogue.cards())
        cards.push_back(card.get());
    audio.prefetch(std::move(cards), [](size_t made, size_t failed) {
        std::cout << "tovira-server: card audio ready (" << made << " made, " << failed << " failed)"
                  << std::endl;
    });

    // Blocks until the signal waiter calls stop, after which the process exits with 0.
    server.run();
    return 0;
}
