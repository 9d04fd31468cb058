#pragma once

#include "data/api/records/lexicon.h"
#include "data/api/records/translation.h"
#include "data/offline_dict/offline_dict.h"
#include "data/store/deck_card.h"

#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QTimer>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>
#include <optional>

namespace tovira {

// The translate page: the input and its direction, the typed translation with its debounce, the
// dictionary hits and real examples for short inputs, the recent translations, the daily
// phrasebook, adding a result to the deck, and translating the text of a photo.
class TranslatePage : public QObject {
    Q_OBJECT
    QML_NAMED_ELEMENT(TranslatePageController)
    Q_PROPERTY(QString input READ input NOTIFY inputChanged)
    Q_PROPERTY(QString fromLang READ fromLang NOTIFY changed)
    Q_PROPERTY(QString toLang READ toLang NOTIFY changed)
    Q_PROPERTY(QStringList fromChoices READ fromChoices NOTIFY changed)
    Q_PROPERTY(QStringList toChoices READ toChoices NOTIFY changed)
    Q_PROPERTY(bool canSwap READ canSwap NOTIFY changed)
    Q_PROPERTY(bool busy READ busy NOTIFY changed)
    Q_PROPERTY(QString error READ error NOTIFY changed)
    Q_PROPERTY(bool hasResult READ hasResult NOTIFY changed)
    Q_PROPERTY(QVariantMap result READ resultRow NOTIFY changed)
    Q_PROPERTY(bool added READ added NOTIFY changed)
    Q_PROPERTY(QString photo READ photo NOTIFY changed)
    Q_PROPERTY(QVariantList hits READ hitRows NOTIFY changed)
    Q_PROPERTY(QVariantList examples READ exampleRows NOTIFY changed)
    Q_PROPERTY(QVariantList history READ historyRows NOTIFY changed)
    Q_PROPERTY(QVariantList phrases READ phraseRows NOTIFY changed)
    // Whether the page is on screen: the word added to the deck is told only over it.
    Q_PROPERTY(bool shown MEMBER m_shown)
public:
    static constexpr int kDebounceMs = 1000;
    static constexpr int kPasteLimit = 600;
    static constexpr int kMaxHits = 6;

    explicit TranslatePage(QObject* parent = nullptr);

    // Where the dictionary fall-back looks without a connection; the process's packs by default.
    void setOfflineDict(OfflineDict* dict) { m_dict = dict; }

    [[nodiscard]] QString input() const { return m_input; }
    [[nodiscard]] QString fromLang() const { return m_from; }
    [[nodiscard]] QString toLang() const;
    // "pt", "en", and "ru" with the Russian interface only.
    [[nodiscard]] static QStringList langs();
    [[nodiscard]] QStringList fromChoices() const;
    [[nodiscard]] QStringList toChoices() const;
    // from + "->" + to, or none for "auto" and for the same language on both sides.
    [[nodiscard]] std::optional<QString> direction() const;
    [[nodiscard]] bool canSwap() const { return m_from != QLatin1String("auto"); }
    [[nodiscard]] bool busy() const { return m_busy; }
    [[nodiscard]] QString error() const { return m_error; }
    [[nodiscard]] bool hasResult() const { return m_result.has_value(); }
    [[nodiscard]] const std::optional<api::Translation>& result() const { return m_result; }
    [[nodiscard]] QVariantMap resultRow() const;
    [[nodiscard]] bool added() const { return m_added; }
    [[nodiscard]] QString photo() const { return m_photo; }
    [[nodiscard]] const QList<api::LexHit>& hits() const { return m_hits; }
    [[nodiscard]] QVariantList hitRows() const;
    [[nodiscard]] const QList<api::ExamplePair>& examples() const { return m_examples; }
    [[nodiscard]] QVariantList exampleRows() const;
    [[nodiscard]] const QList<api::PastTranslation>& history() const { return m_history; }
    [[nodiscard]] QVariantList historyRows() const;
    // Today's phrase cards of the Portuguese deck.
    [[nodiscard]] QList<DeckCard> phrases() const;
    [[nodiscard]] QVariantList phraseRows() const;
    [[nodiscard]] bool debouncing() const { return m_debounce.isActive(); }

    // "Auto" through the interface language, the codes in capitals.
    Q_INVOKABLE [[nodiscard]] QString chipLabel(const QString& code) const;

    // The user edited the input: translate after a pause.
    Q_INVOKABLE void onTyped(const QString& text);
    // Translates the input at once.
    Q_INVOKABLE void translateNow();
    Q_INVOKABLE void chooseFrom(const QString& code);
    Q_INVOKABLE void chooseTo(const QString& code);
    Q_INVOKABLE void swap();
    Q_INVOKABLE void clear();
    // The clipboard's text, cut to kPasteLimit characters, into the input and translated.
    Q_INVOKABLE void pasteAndTranslate();
    Q_INVOKABLE void openHistory(int index);
    Q_INVOKABLE void clearHistory();
    // Steps through the recent sources while the input is empty or shows one: +1 older, -1 newer.
    // Answers whether the input changed.
    Q_INVOKABLE bool walkHistory(int step);
    Q_INVOKABLE void copyResult();
    Q_INVOKABLE void speakResult();
    Q_INVOKABLE void speakHit(int index);
    Q_INVOKABLE void speakExample(int index, bool slow);

    Q_INVOKABLE void openPhrase(int index);
    Q_INVOKABLE void playPhrase(int index);
    // The dictionary, filtered by the phrase tag.
    Q_INVOKABLE void showAllPhrases();
    Q_INVOKABLE void addToDeck();
    Q_INVOKABLE void fromPhoto(bool camera);
    Q_INVOKABLE void removePhoto();

Q_SIGNALS:
    void changed();
    // The page itself changed the input (not the user's typing).
    void inputChanged();
    // A card (a DeckCard in the variant) to show in the entry sheet.
    void entryRequested(const QVariant& card);
    // An add to the deck has ended, added or not.
    void addFinished();
    // A translation, typed or from a photo, has ended, whatever its outcome.
    void translationFinished();

private:
    void _setInput(const QString& text);
    void _onShared();
    void _keepLangsValid();
    QCoro::Task<> _translate();
    QCoro::Task<> _dictFallback(QString text, quint64 ticket);
    QCoro::Task<> _loadExamples(api::Translation translation);
    QCoro::Task<> _addToDeck();
    QCoro::Task<> _fromPhoto(bool camera);

    QPointer<OfflineDict> m_dict;
    QString m_from = QStringLiteral("auto");
    std::optional<QString> m_to;
    QString m_input;
    std::optional<api::Translation> m_result;
    QString m_photo;
    QList<api::PastTranslation> m_history;
    QTimer m_debounce;
    QString m_lastText;
    bool m_busy = false;
    QString m_error;
    bool m_added = false;
    bool m_shown = true;
    QList<api::ExamplePair> m_examples;
    QList<api::LexHit> m_hits;
    quint64 m_examplesCounter = 0;
    // Raised by every translation, so a dictionary fall-back that ends after a newer one started
    // does not show stale hits.
    quint64 m_translateCounter = 0;
    int m_historyCursor = -1;
};

} // namespace tovira
