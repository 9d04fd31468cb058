#pragma once

#include "card_list_model.h"
#include "data/api/records/lexicon.h"
#include "data/offline_dict/offline_dict.h"
#include "data/store/histories.h"
#include "deck_ranking.h"

#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>
#include <optional>

namespace tovira {

// The dictionary page: the course's deck narrowed by unit, tag and favourites and ranked against
// the search text; when nothing matches, the server's word list (or the offline pack) and a full
// look-up. Cards open in the entry sheet through entryRequested().
class DictionaryPage : public QObject {
    Q_OBJECT
    QML_NAMED_ELEMENT(DictionaryPageController)
    Q_PROPERTY(QString course READ course NOTIFY changed)
    Q_PROPERTY(QStringList courses READ courses NOTIFY changed)
    Q_PROPERTY(QString query READ query WRITE setQuery NOTIFY queryChanged)
    Q_PROPERTY(QString unitFilter READ unitFilter NOTIFY changed)
    Q_PROPERTY(QString tagFilter READ tagFilter NOTIFY changed)
    Q_PROPERTY(bool favouritesOnly READ favouritesOnly NOTIFY changed)
    Q_PROPERTY(int favouriteCount READ favouriteCount NOTIFY changed)
    Q_PROPERTY(QStringList units READ units NOTIFY changed)
    Q_PROPERTY(QStringList tags READ tags NOTIFY changed)
    Q_PROPERTY(int cardCount READ cardCount NOTIFY changed)
    Q_PROPERTY(tovira::CardListModel* cards READ cards CONSTANT)
    Q_PROPERTY(QVariantList recent READ recent NOTIFY changed)
    Q_PROPERTY(QString emptyState READ emptyState NOTIFY changed)
    Q_PROPERTY(bool busy READ busy NOTIFY changed)
    Q_PROPERTY(QVariantList suggestions READ suggestionRows NOTIFY changed)
    Q_PROPERTY(bool offline READ offline NOTIFY changed)
    Q_PROPERTY(QString lookupText READ lookupText NOTIFY queryChanged)
    // Whether the page is on screen: a look-up that ends while it is not opens nothing, says
    // nothing and remembers nothing.
    Q_PROPERTY(bool shown MEMBER m_shown)
public:
    explicit DictionaryPage(QObject* parent = nullptr);

    // Where suggestions go when the server cannot answer; the process's packs by default.
    void setOfflineDict(OfflineDict* dict) { m_dict = dict; }

    [[nodiscard]] QString course() const { return m_course; }
    [[nodiscard]] QStringList courses() const;
    [[nodiscard]] QString query() const { return m_query; }
    [[nodiscard]] QString unitFilter() const { return m_unit.value_or(QString()); }
    [[nodiscard]] QString tagFilter() const { return m_tag.value_or(QString()); }
    [[nodiscard]] bool favouritesOnly() const { return m_favouritesOnly; }
    [[nodiscard]] int favouriteCount() const { return int(m_favourites->size()); }
    [[nodiscard]] QStringList units() const { return m_units; }
    [[nodiscard]] QStringList tags() const { return m_tags; }
    [[nodiscard]] int cardCount() const { return m_cards.rowCount(); }
    [[nodiscard]] CardListModel* cards() { return &m_cards; }
    // The recently opened strip: {id, term, line} per card.
    [[nodiscard]] QVariantList recent() const;
    // What shows instead of the list: "" (the list), "unsynced", "busy", "searching",
    // "suggestions", "notFound" or "nothing".
    [[nodiscard]] QString emptyState() const { return m_emptyState; }
    [[nodiscard]] bool busy() const { return m_busy; }
    [[nodiscard]] const QList<api::LexHit>& suggestions() const { return m_suggestions; }
    [[nodiscard]] QString suggestionQuery() const { return m_suggestionQuery; }
    // {term, gender, pos, line} per hit.
    [[nodiscard]] QVariantList suggestionRows() const;
    [[nodiscard]] bool offline() const { return m_offline; }
    [[nodiscard]] QString lookupText() const { return m_query.trimmed(); }
    [[nodiscard]] const DeckCard* cardAt(int row) const { return m_cards.cardAt(row); }

    void setQuery(const QString& query);
    Q_INVOKABLE void clearQuery() { setQuery({}); }
    // "" selects "All".
    Q_INVOKABLE void selectUnit(const QString& unit);
    Q_INVOKABLE void selectTag(const QString& tag);
    Q_INVOKABLE void toggleFavouritesOnly();
    Q_INVOKABLE void selectCourse(const QString& course);
    Q_INVOKABLE void openCard(int row);
    Q_INVOKABLE void openRecent(const QString& id);
    Q_INVOKABLE void clearRecent();
    Q_INVOKABLE void openSuggestion(int index);
    Q_INVOKABLE void lookUp(const QString& word);
    Q_INVOKABLE void playAudio(int row);

Q_SIGNALS:
    void changed();
    void queryChanged();
    // A card (a DeckCard in the variant) to show in the entry sheet.
    void entryRequested(const QVariant& card);
    // A full look-up has ended, found or not.
    void lookupFinished();

private:
    QCoro::Task<> _suggest(QString text);
    QCoro::Task<> _lookUp(QString word);
    void _open(const DeckCard& card);
    void _onTagRequest();
    void _forgetSuggestions();
    void _reindex();
    void _rebuildChips();
    void _redraw();
    [[nodiscard]] QString _chooseEmptyState() const;

    QPointer<OfflineDict> m_dict;
    QString m_course;
    QString m_query;
    std::optional<QString> m_unit;
    std::optional<QString> m_tag;
    bool m_favouritesOnly = false;
    IdList m_favourites;
    IdList m_recent;
    bool m_busy = false;
    bool m_shown = true;
    QList<api::LexHit> m_suggestions;
    QString m_suggestionQuery;
    quint64 m_suggestionCounter = 0;
    // The text of the newest suggestion search still running, so a redraw does not start it again.
    std::optional<QString> m_pendingSuggestion;
    bool m_offline = false;

    dictionary::DeckIndex m_index;
    QStringList m_units;
    QStringList m_tags;
    CardListModel m_cards;
    QString m_emptyState;
};

} // namespace tovira
