/*
 * Loads example sentence pairs from a JSON array and answers word look-ups. parse copies each
 * row's two texts into one arena. For each language pair it appends the row's folded source text,
 * with a space on each side, to a second buffer and records where each entry starts. indexWords
 * then groups the entries by a hash of each word. lookup expands a word into its forms, finds
 * matching entries through those groups, and returns the shortest sentences.
 */
#include "example_pack.h"

#include "fold.h"
#include "json_rows.h"
#include "pack_file.h"
#include "text_search.h"

#include <algorithm>

namespace tovira::offline {

namespace {

constexpr std::uint32_t kWordKeyBits = 18;

// The group of the word `text` starts with: a hash of its bytes up to the space after it.
std::uint32_t wordKey(std::string_view text) {
    // FNV-1a over the bytes before the first space, so for "casa mundo " only "casa" is hashed.
    std::uint32_t hash = 2166136261u;
    for (std::size_t i = 0; i < text.size() && text[i] != ' '; ++i)
        hash = (hash ^ std::uint8_t(text[i])) * 16777619u;
    return (hash ^ (hash >> kWordKeyBits)) & ((1u << kWordKeyBits) - 1);
}

} // namespace

void ExamplePack::PairRows::indexWords() {
    const std::string_view all(folded);
    auto forEachWord = [&](auto&& visit) {
        // Each entry spans at[entry] to at[entry+1]; a word starts at a non-space byte that
        // follows a space, and because every entry begins with a space, i-1 never leaves the
        // entry.
        for (std::uint32_t entry = 0; entry + 1 < at.size(); ++entry)
            for (std::size_t i = at[entry] + 1; i < at[entry + 1]; ++i)
                if (all[i] != ' ' && all[i - 1] == ' ')
                    visit(wordKey(all.substr(i, at[entry + 1] - i)), entry);
    };
    words = GroupedIndex::build(std::size_t(1) << kWordKeyBits, forEachWord);
}

void ExamplePack::PairRows::entriesWith(std::string_view needle, std::size_t limit,
                                        std::vector<std::uint32_t>& out) const {
    // needle is " form ", so substr(1) drops the leading space and wordKey stops at the trailing
    // one, giving the same key that indexWords stored.
    const std::uint32_t key = wordKey(needle.substr(1));
    const std::string_view all(folded);
    std::uint32_t previous = UINT32_MAX;
    std::size_t taken = 0;
    // Different words can share a group, so each candidate entry is checked with a substring
    // search; the spaces around needle limit matches to whole words.
    for (std::uint32_t i = words.at[key]; i < words.at[key + 1] && taken < limit; ++i) {
        const std::uint32_t entry = words.items[i];
        if (entry == previous) // two words of one sentence in the same group
            continue;
        previous = entry;
        if (all.substr(at[entry], at[entry + 1] - at[entry]).find(needle) != std::string_view::npos) {
            out.push_back(entry);
            ++taken;
        }
    }
}

std::shared_ptr<const ExamplePack> ExamplePack::load(const QString& path) {
    std::optional<simdjson::padded_string> json = readPackText(path);
    if (!json)
        return nullptr;
    std::shared_ptr<const ExamplePack> pack = parse(*json);
    // The raw JSON is freed before releaseFreeHeap, so that its memory can be returned.
    json.reset();
    releaseFreeHeap();
    if (!pack)
        qCWarning(lcPacks) << "the example pack" << path << "is not a list of example rows";
    return pack;
}

std::shared_ptr<const ExamplePack> ExamplePack::parse(const simdjson::padded_string& json) {
    auto pack = std::make_shared<ExamplePack>();
    std::string& text = pack->m_text;
    // Reserves three quarters of the file size as a guess for the arena, since keys and
    // punctuation are not copied.
    text.reserve(json.size() * 3 / 4);
    JsonReader reader(std::string_view(json.data(), json.size()));
    reader.open('[');
    std::string pairName;
    while (reader.more(']')) {
        if (reader.peek() != JsonReader::Kind::Object) {
            reader.skip(2);
            continue;
        }
        Row row;
        // A row missing "s" or "d" keeps an empty text at the arena's end.
        row.s = row.d = std::uint32_t(text.size());
        pairName.clear();
        reader.open('{');
        while (reader.more('}')) {
            const std::string_view key = reader.key();
            if (key == "s" || key == "d") {
                const std::size_t start = text.size();
                reader.text(text);
                (key == "s" ? row.s : row.d) = std::uint32_t(start);
                (key == "s" ? row.sLength : row.dLength) = std::uint32_t(text.size() - start);
            } else if (key == "p") {
                // Cleared first because reader.text appends; if "p" is repeated, the last value
                // stays.
                pairName.clear();
                reader.text(pairName);
            } else {
                reader.skip(3);
            }
        }
        if (reader.failed())
            return nullptr;
        // Offsets are stored as uint32, so a pack whose arena reaches 4 GiB is rejected.
        if (text.size() >= UINT32_MAX)
            return nullptr;
        auto pair = std::find_if(pack->m_pairs.begin(), pack->m_pairs.end(),
                                 [&](const PairRows& p) { return p.name == pairName; });
        if (pair == pack->m_pairs.end()) {
            // Pairs are found by linear search and created when first seen, so m_pairs keeps the
            // order in which pairs first appear.
            pack->m_pairs.push_back({pairName, {}, {}, {}, {}});
            pair = pack->m_pairs.end() - 1;
        }
        // Each entry is a space, the folded source and a space, so "Olá Mundo" becomes " ola mundo
        // "; at records where the entry starts.
        pair->at.push_back(std::uint32_t(pair->folded.size()));
        pair->row.push_back(std::uint32_t(pack->m_rows.size()));
        pair->folded.push_back(' ');
        const std::size_t start = pair->folded.size();
        appendFoldedUntrimmed(std::string_view(text).substr(row.s, row.sLength), pair->folded);
        trimTail(pair->folded, start);
        pair->folded.push_back(' ');
        if (pair->folded.size() >= UINT32_MAX)
            return nullptr;
        pack->m_rows.push_back(row);
    }
    if (!reader.finish())
        return nullptr;
    for (PairRows& pair : pack->m_pairs) {
        // A closing offset ends the last entry, so at has one more element than there are entries.
        pair.at.push_back(std::uint32_t(pair.folded.size()));
        pair.folded.shrink_to_fit();
        pair.indexWords();
    }
    text.shrink_to_fit();
    pack->m_rows.shrink_to_fit();
    return pack;
}

// For example, "cao" gives cao, coes, caes and caos, and "mes" gives mes, meses and me; the rules
// work on the already folded word.
QStringList ExamplePack::forms(const QString& w) {
    QStringList forms{w};
    if (w.endsWith(u"ao")) {
        const QString stem = w.chopped(2);
        forms << stem + QStringLiteral("oes") << stem + QStringLiteral("aes") << w + u's';
    } else if (w.endsWith(u'm')) {
        forms << w.chopped(1) + QStringLiteral("ns");
    } else if (w.endsWith(u'l')) {
        forms << w.chopped(1) + QStringLiteral("is");
    } else if (w.endsWith(u'r') || w.endsWith(u'z') || w.endsWith(u's')) {
        forms << w + QStringLiteral("es");
    } else {
        forms << w + u's';
    }
    if (w.endsWith(u's'))
        forms << w.chopped(1);
    forms.removeDuplicates();
    return forms;
}

QList<api::ExamplePair> ExamplePack::lookup(const QString& foldedWord, const QString& pair) const {
    // The pair name is compared as UTF-8 bytes; an unknown pair gives an empty list.
    const QByteArray pairName = pair.toUtf8();
    const auto rows = std::find_if(m_pairs.begin(), m_pairs.end(), [&](const PairRows& p) {
        return p.name == std::string_view(pairName.constData(), std::size_t(pairName.size()));
    });
    if (rows == m_pairs.end())
        return {};

    // Each form between spaces; the first 33 sentences in file order that hold any of them.
    std::vector<std::uint32_t> entries;
    for (const QString& form : forms(foldedWord))
        rows->entriesWith(" " + form.toStdString() + " ", kMaxCandidates, entries);
    // Sorting by entry index restores file order and merges entries that two forms found, before
    // the first 33 are kept.
    std::sort(entries.begin(), entries.end());
    entries.erase(std::unique(entries.begin(), entries.end()), entries.end());
    entries.resize(std::min(entries.size(), kMaxCandidates));
    std::vector<std::uint32_t> candidates;
    for (const std::uint32_t entry : entries)
        candidates.push_back(rows->row[entry]);

    // Shortest sentence first (in UTF-16 units, as they are shown); equal lengths keep file order.
    std::vector<std::pair<std::size_t, std::uint32_t>> byLength;
    for (const std::uint32_t row : candidates)
        byLength.emplace_back(
            utf16Length(std::string_view(m_text).substr(m_rows[row].s, m_rows[row].sLength)), row);
    std::stable_sort(byLength.begin(), byLength.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    QList<api::ExamplePair> pairs;
    for (std::size_t i = 0; i < byLength.size() && i < kMaxExamples; ++i) {
        const Row& row = m_rows[byLength[i].second];
        pairs.append({QString::fromUtf8(m_text.data() + row.s, row.sLength),
                      QString::fromUtf8(m_text.data() + row.d, row.dLength)});
    }
    return pairs;
}

} // namespace tovira::offline
