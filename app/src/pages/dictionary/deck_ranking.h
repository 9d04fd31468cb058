#pragma once

#include "data/store/deck_cache.h"

#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

// How the dictionary page narrows and ranks a course's deck against the search text.
namespace tovira::dictionary {

// The unit a card counts under on the dictionary page: "other" when it has none.
[[nodiscard]] QString unitOf(const DeckCard& card);

// The page's own folding: lower case, apostrophes and accent marks dropped, the Portuguese and
// Spanish accented letters made plain; everything else kept, nothing trimmed.
[[nodiscard]] QString pageFold(const QString& text);

// The score of a card for a folded query: 0 (term) to 4 (tag), or kNoMatch.
inline constexpr int kNoMatch = 9;
[[nodiscard]] int scoreFolded(const QString& term, const QString& gloss, const QStringList& tags,
                              const QString& query);
[[nodiscard]] int scoreCard(const DeckCard& card, const QString& foldedQuery);

// A deck with each card's texts folded once, so a keystroke only scans.
class DeckIndex {
public:
    DeckIndex() = default;
    explicit DeckIndex(Deck deck);

    [[nodiscard]] const Deck& deck() const { return m_deck; }
    [[nodiscard]] qsizetype size() const { return m_deck ? m_deck->size() : 0; }

    struct Row {
        QString term;
        QString gloss;
        QStringList tags;
    };
    [[nodiscard]] const std::vector<Row>& rows() const { return m_rows; }

private:
    Deck m_deck;
    std::vector<Row> m_rows;
};

struct Filters {
    std::optional<QString> unit;
    std::optional<QString> tag;
    // Only these ids when set.
    std::optional<QStringList> only;
};

// The places in the deck of the cards in view: filtered, then ranked by score and frequency, or in
// deck order when the query is blank.
[[nodiscard]] std::vector<qsizetype> cardsInView(const DeckIndex& index, const Filters& filters,
                                                 const QString& query);

// The unit chips: the curriculum's units the deck has, in its order, then the others by text.
[[nodiscard]] QStringList unitChips(const QList<DeckCard>& deck, const QString& course);

// The tag chips: the tags of the deck (of one unit when given), most used first, ties by text,
// at most kMaxTags.
inline constexpr qsizetype kMaxTags = 24;
[[nodiscard]] QStringList tagChips(const QList<DeckCard>& deck, const std::optional<QString>& unit);

} // namespace tovira::dictionary
