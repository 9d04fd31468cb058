/*
 * Maps a folded Russian word form to its folded dictionary form, loading the pack's gzipped JSON
 * table into memory on the first look-up and answering every look-up from that map.
 */
#include "language/russian_forms.h"

#include "core/json.h"
#include "language/gzip_file.h"
#include "language/search_fold.h"

std::optional<std::string> RussianForms::lemmaOf(const std::string& folded) const {
    // A load that fails still completes the flag, so it is never retried and every later look-up
    // returns none.
    std::call_once(m_loaded, [this] {
        const auto bytes = readFileBytes(m_pack);
        const auto text = bytes ? gunzip(*bytes) : std::nullopt;
        if (!text)
            return;
        // Unordered: an order-keeping object of half a million members takes quadratic time.
        const auto table = nlohmann::json::parse(*text, nullptr, false);
        if (!table.is_object())
            return;
        m_lemmas.reserve(table.size());
        // Forms that fold to the same key keep the first lemma, because emplace does not
        // overwrite.
        for (const auto& [form, lemma] : table.items())
            if (lemma.is_string())
                m_lemmas.emplace(foldForSearch(form), foldForSearch(lemma.get<std::string>()));
    });
    const auto it = m_lemmas.find(folded);
    if (it == m_lemmas.end())
        return std::nullopt;
    return it->second;
}
