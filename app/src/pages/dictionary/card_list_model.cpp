/*
 * Presents a filtered and ranked set of cards to QML as a flat list. m_rows holds places into the
 * shared deck m_deck, and every role reads the card at its place through cardAt. setCards either
 * redraws the rows in place or resets the model.
 */
#include "card_list_model.h"

#include "data/l10n/l10n.h"

#include <algorithm>

namespace tovira {

void CardListModel::setCards(Deck deck, std::vector<qsizetype> rows) {
    // The same cards in the same order (a card's text or article changed): the rows are redrawn
    // in place, and the view keeps its place and its current row.
    if (!m_rows.empty() && rows == m_rows && m_deck && deck &&
        std::ranges::all_of(m_rows, [&](qsizetype place) {
            // Example: old and new rows are both {3, 7}, and both decks have the same ids at
            // places 3 and 7, so only rows 0 to 1 are redrawn. One differing id, or a place beyond
            // either deck, forces a reset.
            return place < m_deck->size() && place < deck->size() &&
                   m_deck->at(place).id == deck->at(place).id;
        })) {
        m_deck = std::move(deck);
        Q_EMIT dataChanged(index(0), index(int(m_rows.size()) - 1));
        return;
    }
    beginResetModel();
    m_deck = std::move(deck);
    m_rows = std::move(rows);
    endResetModel();
}

const DeckCard* CardListModel::cardAt(int row) const {
    // Returns null for a row outside the list, or for a place beyond the deck's end.
    if (!m_deck || row < 0 || std::size_t(row) >= m_rows.size())
        return nullptr;
    const qsizetype place = m_rows[std::size_t(row)];
    return place < m_deck->size() ? &m_deck->at(place) : nullptr;
}

int CardListModel::rowCount(const QModelIndex& parent) const {
    // A flat list: only the invalid root index has children.
    return parent.isValid() ? 0 : int(m_rows.size());
}

QVariant CardListModel::data(const QModelIndex& index, int role) const {
    const DeckCard* card = index.isValid() ? cardAt(index.row()) : nullptr;
    if (!card)
        return {};
    switch (role) {
    case Qt::DisplayRole:
    case TermRole:
        return card->term;
    case GlossRole:
        return l10n::gloss(card->trans, card->transRu);
    case HasEntryRole:
        return card->entry.has_value();
    case HasAudioRole:
        return card->audioUrl().has_value();
    case CardIdRole:
        return card->id;
    default:
        return {};
    }
}

QHash<int, QByteArray> CardListModel::roleNames() const {
    return {{TermRole, "term"},
            {GlossRole, "gloss"},
            {HasEntryRole, "hasEntry"},
            {HasAudioRole, "hasAudio"},
            {CardIdRole, "cardId"}};
}

} // namespace tovira
