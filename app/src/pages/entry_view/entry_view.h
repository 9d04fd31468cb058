#pragma once

#include "data/api/records/lexicon.h"
#include "data/api/records/verbs.h"
#include "data/store/deck_card.h"

#include <QCoroTask>
#include <QObject>
#include <QStringList>
#include <QUrl>
#include <QVariant>
#include <QtQml/qqmlregistration.h>
#include <optional>

namespace tovira {

// The full view of one card in the entry sheet: its own data, the article the server writes
// (fetched when the card lacks it, and kept in the deck unless it is the Russian one), the verb's
// conjugation, the summaries, the favourite mark and the card's picture.
class EntryView : public QObject {
    Q_OBJECT
    QML_NAMED_ELEMENT(EntryViewController)
    Q_PROPERTY(QVariant card READ cardValue WRITE setCard NOTIFY changed)
    Q_PROPERTY(QString term READ term NOTIFY changed)
    Q_PROPERTY(QString translation READ translation NOTIFY changed)
    Q_PROPERTY(QString secondLine READ secondLine NOTIFY changed)
    Q_PROPERTY(QString note READ note NOTIFY changed)
    Q_PROPERTY(QString example READ example NOTIFY changed)
    Q_PROPERTY(QString exampleTranslation READ exampleTranslation NOTIFY changed)
    Q_PROPERTY(QVariantList chips READ chips NOTIFY changed)
    Q_PROPERTY(bool hasAudio READ hasAudio NOTIFY changed)
    Q_PROPERTY(bool favourite READ favourite NOTIFY changed)
    Q_PROPERTY(bool loading READ loading NOTIFY changed)
    Q_PROPERTY(QString message READ message NOTIFY changed)
    Q_PROPERTY(bool hasArticle READ hasArticle NOTIFY changed)
    Q_PROPERTY(QUrl picture READ picture NOTIFY changed)
    Q_PROPERTY(QVariantList meanings READ meanings NOTIFY changed)
    Q_PROPERTY(QStringList synonyms READ synonyms NOTIFY changed)
    Q_PROPERTY(QVariantList collocations READ collocations NOTIFY changed)
    Q_PROPERTY(QString grammar READ grammar NOTIFY changed)
    Q_PROPERTY(bool hasConjugation READ hasConjugation NOTIFY changed)
    Q_PROPERTY(QString participleLine READ participleLine NOTIFY changed)
    Q_PROPERTY(QStringList tenseGroups READ tenseGroups CONSTANT)
    Q_PROPERTY(QString tenseGroup READ tenseGroup WRITE selectTenseGroup NOTIFY changed)
    Q_PROPERTY(QVariantList conjTables READ conjTables NOTIFY changed)
    Q_PROPERTY(QVariantList corpus READ corpus NOTIFY changed)
    Q_PROPERTY(QVariantList literature READ literature NOTIFY changed)
    Q_PROPERTY(QVariantList summaries READ summaries NOTIFY changed)
public:
    explicit EntryView(QObject* parent = nullptr);

    [[nodiscard]] QVariant cardValue() const;
    // Shows the card (a DeckCard in the variant) and starts fetching what it lacks.
    void setCard(const QVariant& card);
    void show(const DeckCard& card);

    [[nodiscard]] const std::optional<DeckCard>& card() const { return m_card; }
    [[nodiscard]] QString term() const;
    [[nodiscard]] QString translation() const;
    [[nodiscard]] QString secondLine() const;
    [[nodiscard]] QString note() const;
    [[nodiscard]] QString example() const;
    [[nodiscard]] QString exampleTranslation() const;
    [[nodiscard]] QVariantList chips() const;
    [[nodiscard]] bool hasAudio() const;
    [[nodiscard]] bool favourite() const { return m_favourite; }
    [[nodiscard]] bool loading() const { return m_loading; }
    [[nodiscard]] QString message() const { return m_message.value_or(QString()); }
    [[nodiscard]] bool hasArticle() const { return m_card && m_card->entry; }
    [[nodiscard]] QUrl picture() const;
    [[nodiscard]] QVariantList meanings() const;
    [[nodiscard]] QStringList synonyms() const;
    [[nodiscard]] QVariantList collocations() const;
    [[nodiscard]] QString grammar() const;
    [[nodiscard]] bool hasConjugation() const { return m_conjugation.has_value(); }
    [[nodiscard]] const std::optional<api::Conjugation>& conjugation() const { return m_conjugation; }
    [[nodiscard]] QString participleLine() const;
    [[nodiscard]] QStringList tenseGroups() const;
    [[nodiscard]] QString tenseGroup() const { return m_tenseGroup; }
    // {key, forms} per table: the selected group's tenses, or the article's forms without a
    // loaded conjugation.
    [[nodiscard]] QVariantList conjTables() const;
    [[nodiscard]] QVariantList corpus() const;
    [[nodiscard]] QVariantList literature() const;
    // {lang, title, extract, url}: the Portuguese summary, then the English one; empty until the
    // request has ended.
    [[nodiscard]] QVariantList summaries() const;

    Q_INVOKABLE void selectTenseGroup(const QString& group);
    Q_INVOKABLE void playAudio(bool slow = false);
    Q_INVOKABLE void toggleFavourite();
    Q_INVOKABLE void copy();
    Q_INVOKABLE void share();
    Q_INVOKABLE void retry();
    // Replace takes the camera; the summaries' button the picture library.
    Q_INVOKABLE void attachPicture(bool camera);
    Q_INVOKABLE void removePicture();
    Q_INVOKABLE void openSummary(const QUrl& url);

Q_SIGNALS:
    void changed();
    // One asynchronous step (article, conjugation, summaries, picture) has ended.
    void settled();

private:
    QCoro::Task<> _loadArticle();
    QCoro::Task<> _loadConjugation(QString verb);
    QCoro::Task<> _loadSummaries(QString id);
    QCoro::Task<> _attach(bool camera);
    void _settle();

    std::optional<DeckCard> m_card;
    bool m_loading = false;
    std::optional<QString> m_message;
    std::optional<QString> m_picture;
    // Raised on each new picture, so a view shows the new file under the same name.
    int m_pictureRevision = 0;
    std::optional<api::Conjugation> m_conjugation;
    bool m_favourite = false;
    QString m_tenseGroup = QStringLiteral("Present");
    bool m_summariesLoaded = false;
    std::optional<api::WikiEntry> m_ptSummary;
    std::optional<api::WikiEntry> m_enSummary;
    // Raised when another card is shown: answers for the one before are dropped.
    quint64 m_generation = 0;
};

} // namespace tovira
