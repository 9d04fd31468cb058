#pragma once

#include "data/api/records/lexicon.h"
#include "grouped_index.h"

#include <QString>
#include <cstdint>
#include <exception>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace simdjson {
struct padded_string;
}

namespace tovira::offline {

class RowFeed;

// A word-list pack in memory: every text of every row in one UTF-8 arena, and each row's folded
// headword and gloss, once, in a second arena that a search runs through in one pass.
class WordPack {
public:
    static constexpr int kNoRank = 99999;
    static constexpr int kNoMatch = 9;

    // One search hit before it becomes a LexHit: lower tier and rank come first.
    struct Match {
        int tier = kNoMatch;
        int rank = kNoRank;
        std::uint32_t row = 0;
        auto operator<=>(const Match&) const = default;
    };

    // Reads a pack file; none, with a warning, when it cannot be read or has another shape.
    [[nodiscard]] static std::shared_ptr<const WordPack> load(const QString& path);
    // The same from JSON text (with the parser's spare capacity after it).
    [[nodiscard]] static std::shared_ptr<const WordPack> parse(const simdjson::padded_string& json);

    // Every row whose tier against the folded query is below 9, best `limit` first.
    [[nodiscard]] std::vector<Match> matches(const QString& foldedQuery, std::size_t limit) const;
    [[nodiscard]] api::LexHit hit(std::uint32_t row) const;
    [[nodiscard]] std::size_t size() const { return m_rows.size(); }

    // The tier of one row's folded headword and gloss against the query.
    [[nodiscard]] static int tier(std::string_view term, std::string_view gloss, std::string_view q);

private:
    static constexpr std::uint32_t kAbsent = UINT32_MAX;
    struct Span {
        std::uint32_t offset = kAbsent;
        std::uint32_t length = 0;
    };
    struct Row {
        Span t, p, g, e, ru, pt, d;
    };
    [[nodiscard]] std::optional<QString> _text(Span span) const;
    // Reads every row; with fedAsRead, tells the folding thread as rows become ready.
    bool _readRows(std::string_view json, RowFeed& feed, bool fedAsRead);
    // The folded headwords and glosses as the folding thread makes them, apart from the pack:
    // the two threads then never write to the same cache lines.
    struct alignas(64) Folded {
        std::string text;
        std::vector<std::uint32_t> termAt;
        std::vector<std::uint32_t> glossAt;
        std::vector<std::uint32_t> wordStarts; // how many word starts each key has
        std::size_t firstHalfRows = 0;         // about half the rows, where the counts are copied
        std::vector<std::uint32_t> firstHalf;  // the counts of the first firstHalfRows rows
        bool fits = true;                      // false when the text grew too long for its offsets
        std::exception_ptr failure;            // what the folding thread threw, to throw on
    };
    // Folds each row's headword and gloss as the feed hands it over, and counts their word starts.
    void _foldAsRead(RowFeed& feed, Folded& out) const;
    // Reads the rows and folds them side by side; false when the pack is broken.
    bool _readAndFold(std::string_view json, Folded& folded);
    // Groups the rows by the first two bytes of each word, from the counts of each group: in two
    // halves side by side when the counts of the first half are given.
    void _placeWordStarts(std::vector<std::uint32_t> counts, const std::vector<std::uint32_t>& firstHalf,
                          std::size_t firstHalfRows);
    // The best `limit` rows when at least that many have a tier of 3 or better; else none.
    [[nodiscard]] std::optional<std::vector<Match>> _bestAtWordStarts(std::string_view q,
                                                                      std::size_t limit) const;
    // Row `row`'s folded headword and gloss.
    [[nodiscard]] std::pair<std::string_view, std::string_view> _termAndGloss(std::uint32_t row) const;
    [[nodiscard]] Match _match(std::uint32_t row, std::string_view q) const;
    [[nodiscard]] QString _textOrEmpty(Span span) const;

    std::string m_text;
    std::vector<Row> m_rows;
    // Apart from the rows: a search reads the rank of every row it matches, and nothing else of it.
    std::vector<std::int32_t> m_ranks;
    // Row i's folded headword is m_folded[m_termAt[i], m_glossAt[i]); its gloss runs to
    // m_termAt[i + 1] (one more entry than rows).
    std::string m_folded;
    std::vector<std::uint32_t> m_termAt;
    std::vector<std::uint32_t> m_glossAt;
    // The rows again, grouped by the first two bytes of each word of their folded headword and
    // gloss, in row order: the tiers up to 3 all need the query at the start of a word, so a
    // search reads only the query's group first.
    GroupedIndex m_wordStarts;
};

} // namespace tovira::offline
