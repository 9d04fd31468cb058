#pragma once

#include "data/api/records/lexicon.h"
#include "grouped_index.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace simdjson {
struct padded_string;
}

namespace tovira::offline {

// The example sentences in memory: their texts in one UTF-8 arena and, per language pair, every
// folded sentence between spaces in a second one, scanned in file order.
class ExamplePack {
public:
    static constexpr std::size_t kMaxExamples = 4;
    static constexpr std::size_t kMaxCandidates = 33;

    [[nodiscard]] static std::shared_ptr<const ExamplePack> load(const QString& path);
    [[nodiscard]] static std::shared_ptr<const ExamplePack> parse(const simdjson::padded_string& json);

    // The folded word and its plural and singular forms, the word first.
    [[nodiscard]] static QStringList forms(const QString& foldedWord);

    // Up to four sentences of the pair holding one of the forms as a whole word, shortest first,
    // from the first 33 that do in file order.
    [[nodiscard]] QList<api::ExamplePair> lookup(const QString& foldedWord, const QString& pair) const;
    [[nodiscard]] std::size_t size() const { return m_rows.size(); }

private:
    struct Row {
        std::uint32_t s = 0, sLength = 0, d = 0, dLength = 0;
    };
    struct PairRows {
        std::string name;
        std::string folded;             // " s " of each row, back to back
        std::vector<std::uint32_t> at;  // where each row starts in folded, and the end
        std::vector<std::uint32_t> row; // the row each entry stands for
        // The entries again, grouped by a hash of each of their words, in file order, so a
        // look-up reads only its words' groups.
        GroupedIndex words;

        void indexWords();
        // Up to `limit` entries holding `needle` (a form between spaces), in file order.
        void entriesWith(std::string_view needle, std::size_t limit, std::vector<std::uint32_t>& out) const;
    };

    std::string m_text;
    std::vector<Row> m_rows;
    std::vector<PairRows> m_pairs;
};

} // namespace tovira::offline
