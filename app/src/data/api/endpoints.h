#pragma once

#include "data/store/deck_card.h"
#include "records/coach.h"
#include "records/entry.h"
#include "records/lexicon.h"
#include "records/reading.h"
#include "records/translation.h"
#include "records/units.h"
#include "records/verbs.h"

#include <QCoroTask>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <optional>

namespace tovira::api {

// Every server call of the app. All but checkToken and transcribe go through the request frame
// and raise ApiException on failure.

struct NextCard {
    std::optional<DeckCard> card;
    bool isNew = false;
};

// Deck and review. The deck is asked with the token when one is stored.
QCoro::Task<QList<DeckCard>> fetchDeck(QString course);
QCoro::Task<NextCard> fetchNext(QString course);
// answerId names the answer once, so a server can tell a repeat from a new review; left out when
// empty.
QCoro::Task<std::optional<QString>> postAnswer(QString id, int grade, QString exercise,
                                               QString answerId = {});
QCoro::Task<QString> addMine(QString term, QString trans, QString course);
QCoro::Task<std::optional<DeckCard>> lookupWord(QString q);

// Dictionary.
QCoro::Task<std::optional<Entry>> fetchEntry(QString id, QString ui);
struct WikiPair {
    std::optional<WikiEntry> en;
    std::optional<WikiEntry> pt;
};
QCoro::Task<WikiPair> fetchWiki(QString id);
// No request for a query shorter than 2 characters once trimmed.
QCoro::Task<QList<LexHit>> searchLexicon(QString q, QString course = QStringLiteral("pt"));
QCoro::Task<QList<ExamplePair>> fetchExamples(QString q, QString pair);

// Verbs.
QCoro::Task<QList<VerbRef>> listVerbs();
QCoro::Task<QList<FormHit>> lookupVerbForm(QString form);
QCoro::Task<std::optional<Conjugation>> fetchConjugation(QString verb);

// Translation and reading. A direction of none is left out of the request.
QCoro::Task<Translation> translate(QString text, std::optional<QString> direction, QString ui);
QCoro::Task<Translation> translatePhoto(QString imageBase64, std::optional<QString> direction);
// Sent with the device token only when one is stored; never raises the missing-token 401.
QCoro::Task<ReadResult> analyseText(QString text);

// Coach.
QCoro::Task<QList<Scenario>> fetchScenarios(QString course);
QCoro::Task<CoachTurn> coachStart(QString course, QString scenario, QString level);
QCoro::Task<CoachTurn> coachSay(QString course, QString scenario, QString level, QString message);
QCoro::Task<QString> coachStop();

// Progress and devices.
QCoro::Task<QList<UnitStat>> fetchUnits(QString course);
QCoro::Task<QJsonObject> fetchStatsJson();
QCoro::Task<QString> createDevice(QStringList courses);
QCoro::Task<bool> checkToken(QString code);

// Speech to text: uploads a recording and answers the text heard, trimmed.
QCoro::Task<QString> transcribe(QString file, QString language);

} // namespace tovira::api
