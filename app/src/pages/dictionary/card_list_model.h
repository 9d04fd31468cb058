#pragma once

#include "data/store/deck_cache.h"

#include <QAbstractListModel>
#include <QtQml/qqmlregistration.h>
#include <vector>

namespace tovira {

// The dictionary page's card list: the cards in view, as places in the course's deck, so a
// re-rank copies no card.
class CardListModel : public QAbstractListModel {
    Q_OBJECT
    QML_ANONYMOUS
public:
    enum Role { TermRole = Qt::UserRole + 1, GlossRole, HasEntryRole, HasAudioRole, CardIdRole };

    using QAbstractListModel::QAbstractListModel;

    void setCards(Deck deck, std::vector<qsizetype> rows);
    [[nodiscard]] const DeckCard* cardAt(int row) const;

    [[nodiscard]] int rowCount(const QModelIndex& parent = {}) const override;
    [[nodiscard]] QVariant data(const QModelIndex& index, int role) const override;
    [[nodiscard]] QHash<int, QByteArray> roleNames() const override;

private:
    Deck m_deck;
    std::vector<qsizetype> m_rows;
};

} // namespace tovira
