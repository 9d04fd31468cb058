#pragma once

#include "data/store/deck_card.h"
#include "exercise_choice.h"

#include <QCoroTask>
#include <QObject>
#include <QRandomGenerator>
#include <QStringList>
#include <QtQml/qqmlregistration.h>
#include <optional>

namespace tovira {

// The flashcard page: asks the server (or, offline, the cached deck) for the next card, chooses
// how to ask it, takes the answer and records it.
class CardPage : public QObject {
    Q_OBJECT
    QML_NAMED_ELEMENT(CardPageController)
    Q_PROPERTY(QString course READ course NOTIFY changed)
    Q_PROPERTY(QStringList courses READ courses NOTIFY changed)
    Q_PROPERTY(bool loading READ loading NOTIFY changed)
    Q_PROPERTY(bool paired READ paired NOTIFY changed)
    Q_PROPERTY(bool offline READ offline NOTIFY changed)
    Q_PROPERTY(bool hasCard READ hasCard NOTIFY changed)
    Q_PROPERTY(bool isNew READ isNew NOTIFY changed)
    Q_PROPERTY(int kind READ kindIndex NOTIFY changed)
    Q_PROPERTY(bool revealed READ revealed NOTIFY changed)
    Q_PROPERTY(bool graded READ graded NOTIFY changed)
    Q_PROPERTY(bool showQuiz READ showQuiz NOTIFY changed)
    Q_PROPERTY(bool canGrade READ canGrade NOTIFY changed)
    Q_PROPERTY(QString instruction READ instruction NOTIFY changed)
    Q_PROPERTY(QString sign READ sign NOTIFY changed)
    Q_PROPERTY(bool signIsSpeaker READ signIsSpeaker NOTIFY changed)
    Q_PROPERTY(QString posLine READ posLine NOTIFY changed)
    Q_PROPERTY(bool hasAudio READ hasAudio NOTIFY changed)
    Q_PROPERTY(bool canListen READ canListen NOTIFY changed)
    Q_PROPERTY(bool hasEntry READ hasEntry NOTIFY changed)
    Q_PROPERTY(QString term READ term NOTIFY changed)
    Q_PROPERTY(QString trans READ trans NOTIFY changed)
    Q_PROPERTY(QString note READ note NOTIFY changed)
    Q_PROPERTY(QString example READ example NOTIFY changed)
    Q_PROPERTY(QString exampleTranslation READ exampleTranslation NOTIFY changed)
    Q_PROPERTY(QStringList optionLabels READ optionLabels NOTIFY changed)
    Q_PROPERTY(QStringList optionStates READ optionStates NOTIFY changed)
public:
    enum Grade { Again = 1, Hard = 2, Good = 3, Easy = 4 };
    Q_ENUM(Grade)

    explicit CardPage(QObject* parent = nullptr);

    [[nodiscard]] QString course() const { return m_course; }
    [[nodiscard]] QStringList courses() const;
    [[nodiscard]] bool loading() const { return m_loading; }
    [[nodiscard]] bool paired() const { return m_paired; }
    [[nodiscard]] bool offline() const { return m_offline; }
    [[nodiscard]] bool hasCard() const { return m_card.has_value(); }
    [[nodiscard]] bool isNew() const { return m_isNew; }
    [[nodiscard]] cards::Kind kind() const { return m_kind; }
    [[nodiscard]] int kindIndex() const { return static_cast<int>(m_kind); }
    [[nodiscard]] bool revealed() const { return m_revealed; }
    [[nodiscard]] bool graded() const { return m_graded; }
    // Four options and quiz mode on: the quiz; otherwise the flip controls.
    [[nodiscard]] bool showQuiz() const;
    // The four grade buttons are shown.
    [[nodiscard]] bool canGrade() const;
    [[nodiscard]] QString instruction() const;
    [[nodiscard]] QString sign() const;
    [[nodiscard]] bool signIsSpeaker() const;
    [[nodiscard]] QString posLine() const;
    [[nodiscard]] bool hasAudio() const;
    // Listening before the answer shows would give away a "How do you say it?" card.
    [[nodiscard]] bool canListen() const;
    [[nodiscard]] bool hasEntry() const;
    [[nodiscard]] QString term() const;
    [[nodiscard]] QString trans() const;
    [[nodiscard]] QString note() const;
    [[nodiscard]] QString example() const;
    [[nodiscard]] QString exampleTranslation() const;
    [[nodiscard]] QStringList optionLabels() const;
    // "idle", "right", "wrong" or "dim" for each option.
    [[nodiscard]] QStringList optionStates() const;
    [[nodiscard]] const std::optional<DeckCard>& card() const { return m_card; }
    // The shown card for the entry sheet ("More"); null without a card.
    Q_INVOKABLE [[nodiscard]] QVariant entryCard() const;
    [[nodiscard]] const QList<DeckCard>& options() const { return m_options; }

    // Shuffles and kinds come from this seed from now on (tests fix them).
    void setRandomSeed(quint32 seed) { m_random.seed(seed); }

    // The next card (also "Next" and the course chips).
    Q_INVOKABLE void load();
    // Pull to refresh: the decks from the server, then the next card. Emits refreshed() at the end.
    Q_INVOKABLE void refresh();
    Q_INVOKABLE void selectCourse(const QString& course);
    // A quiz tile, by its place among the options.
    Q_INVOKABLE void chooseOption(int index);
    Q_INVOKABLE void showAnswer();
    Q_INVOKABLE void grade(int grade);
    Q_INVOKABLE void playAudio();

Q_SIGNALS:
    void changed();
    void refreshed();
    // An answer was recorded: sent, queued or refused.
    void answerRecorded();

private:
    QCoro::Task<> _load();
    QCoro::Task<> _refresh();
    QCoro::Task<> _answer(int grade, std::optional<DeckCard> chosen);
    void _startAnswer(int grade, std::optional<DeckCard> chosen);
    void _onSettings();
    void _onPairing();
    void _onQueueEmptied();
    [[nodiscard]] QList<DeckCard> _buildOptions(const DeckCard& card);

    QString m_course;
    bool m_loading = true;
    bool m_paired = true;
    bool m_offline = false;
    std::optional<DeckCard> m_card;
    bool m_isNew = false;
    cards::Kind m_kind = cards::Kind::Recognise;
    QList<DeckCard> m_options;
    std::optional<DeckCard> m_chosen;
    bool m_revealed = false;
    bool m_graded = false;
    QRandomGenerator m_random{QRandomGenerator::securelySeeded()};
    // Only the newest load may change what the page shows.
    quint64 m_loadGeneration = 0;
};

} // namespace tovira
