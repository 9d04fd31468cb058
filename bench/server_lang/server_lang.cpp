// Times the language services on the built data: ranked searches of the pt word list (prefixes of
// its own headwords and English words of its glosses), whole conjugations as JSON text and form
// look-ups. Prints p50, p99 and the maximum of each; fails only when the data cannot be read. The
// Russian form table is read before timing: the server reads it on the first Cyrillic search.

#include "language/language_data.h"
#include "language/search_fold.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

struct Figures {
    double p50, p99, max;
    std::string slowest;
};

template <typename Work> Figures timeEach(const std::vector<std::string>& inputs, Work work) {
    std::vector<std::pair<double, const std::string*>> ms;
    ms.reserve(inputs.size());
    size_t sink = 0;
    for (const auto& input : inputs) {
        const auto start = Clock::now();
        sink += work(input);
        ms.emplace_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count(), &input);
    }
    std::sort(ms.begin(), ms.end());
    if (sink == 0)
        std::fprintf(stderr, "server_lang: every answer was empty\n");
    return {ms[ms.size() / 2].first, ms[std::min(ms.size() - 1, ms.size() * 99 / 100)].first, ms.back().first,
            *ms.back().second};
}

void print(const char* what, size_t count, const Figures& f) {
    std::printf("%-24s %6zu calls  p50 %.3f ms  p99 %.3f ms  max %.3f ms (slowest: %s)\n", what, count, f.p50,
                f.p99, f.max, f.slowest.c_str());
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 3 || std::string(argv[1]) != "--packs") {
        std::fprintf(stderr, "usage: server_lang --packs DIR\n");
        return 2;
    }
    std::vector<std::string> warnings;
    const auto loadStart = Clock::now();
    const LanguageData data(argv[2], warnings);
    const double loadMs = std::chrono::duration<double, std::milli>(Clock::now() - loadStart).count();
    for (const auto& warning : warnings)
        std::fprintf(stderr, "server_lang: %s\n", warning.c_str());
    if (!data.hasWords() || !data.hasVerbs())
        return 1;
    std::printf("language data loaded in %.0f ms: %zu pt words, %zu en words, %zu verbs\n", loadMs,
                data.lexicon("pt")->size(), data.lexicon("en")->size(), data.verbs().verbs().size());

    // Queries as people type them: two to six letters of headwords, and a few English words.
    std::vector<std::string> queries;
    for (const char* q : {"ca", "cas", "casa", "fal", "obrigado", "pequeno-almoço", "house", "to be", "nao",
                          "comboio", "autocarro", "xyzzy", "de", "estar", "bom dia", "ção", "книга", "книги"})
        for (int repeat = 0; repeat < 40; ++repeat)
            queries.emplace_back(q);
    static_cast<void>(data.search("книги", "pt")); // reads the Russian form table, once per run
    const Figures search =
        timeEach(queries, [&](const std::string& q) { return data.search(q, "pt").size() + 1; });
    print("search (pt)", queries.size(), search);

    std::vector<std::string> infinitives;
    for (const auto& verb : data.verbs().verbs())
        infinitives.push_back(verb.inf);
    const Figures conj = timeEach(infinitives, [&](const std::string& v) {
        const Verb* verb = data.verbs().find(v);
        return verb ? verb->conj.dump().size() : 0;
    });
    print("conjugation (as JSON)", infinitives.size(), conj);

    std::vector<std::string> forms;
    for (const auto& verb : data.verbs().verbs())
        for (const char* tense : {"presente", "pps", "imperfeito_conj"})
            forms.push_back(verb.conj[tense][2].get<std::string>());
    const Figures form =
        timeEach(forms, [&](const std::string& f) { return data.verbs().readings(f).size(); });
    print("form look-up", forms.size(), form);
    return 0;
}
