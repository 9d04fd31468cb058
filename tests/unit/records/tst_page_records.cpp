/*
 * Tests the readers behind the app's pages: verb lists, form hits, conjugations, translations and
 * their history, reading results, coach scenarios and turns, and unit statistics. Loose input is
 * tolerated: nulls read as empty, some numbers become text, fractional counts are cut toward zero,
 * and list elements that are not objects or lack their key field are dropped. A field holding the
 * wrong JSON kind throws RecordTypeError, checked row by row through a table of readers keyed by
 * name. Conjugation is read from OrderedJson, so the answer's tense order survives, which the
 * sorted keys of a QJsonObject would lose.
 */
#include "data/api/records/coach.h"
#include "data/api/records/reading.h"
#include "data/api/records/record_type_error.h"
#include "data/api/records/translation.h"
#include "data/api/records/units.h"
#include "data/api/records/verbs.h"
#include "json_fixture.h"

#include <QHash>
#include <QTest>
#include <functional>

using namespace tovira;
using namespace tovira::api;

namespace {

// Each reader under test, fed one object; list readers take the array under "v".
using Reader = std::function<void(const QJsonObject&)>;
// Same pattern as the lexicon tests: list readers get the array under v. The conjugation reader
// goes through test::ordered from a QJsonObject, so its key order is sorted, which does not matter
// when only a throw is checked.
const QHash<QString, Reader>& readers() {
    static const QHash<QString, Reader> table{
        {"verbs", [](const QJsonObject& o) { (void)VerbRef::listFromJson(o.value("v")); }},
        {"forms", [](const QJsonObject& o) { (void)FormHit::listFromJson(o.value("v")); }},
        {"conjugation", [](const QJsonObject& o) { (void)Conjugation::tryParse(test::ordered(o), "falar"); }},
        {"translation", [](const QJsonObject& o) { (void)Translation::fromJson(o); }},
        {"past", [](const QJsonObject& o) { (void)PastTranslation::fromJson(o); }},
        {"read", [](const QJsonObject& o) { (void)ReadResult::fromJson(o); }},
        {"scenarios", [](const QJsonObject& o) { (void)Scenario::listFromJson(o.value("v")); }},
        {"turn", [](const QJsonObject& o) { (void)CoachTurn::fromJson(o); }},
        {"units", [](const QJsonObject& o) { (void)UnitStat::listFromJson(o.value("v")); }},
    };
    return table;
}

} // namespace

class TestPageRecords : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // A verb needs a non-empty inf, and a null gloss reads as "". Of the three objects, {"gloss":
    // "y"} lacks inf and is dropped, leaving ser and ir. An object or a missing value gives no
    // verbs.
    void verbList() {
        QVERIFY(VerbRef::listFromJson(test::jsonValue(R"([3, {"inf": "", "gloss": "x"}])")).isEmpty());
        QCOMPARE(VerbRef::listFromJson(test::jsonValue(R"([{"inf": "ser", "gloss": "to be"}, {"gloss": "y"},)"
                                                       R"( {"inf": "ir", "gloss": null}])")),
                 (QList<VerbRef>{{"ser", "to be"}, {"ir", ""}}));
        QVERIFY(VerbRef::listFromJson(test::jsonValue(R"({"inf": "ser"})")).isEmpty());
        QVERIFY(VerbRef::listFromJson(test::jsonValue("")).isEmpty());
    }

    // person is a number with its fraction dropped: 3.9 gives 3 and 2.0 gives 2. Missing, null or
    // the string "2" give -1, so -1 marks no person while 0 is a real one.
    void formHitPerson_data() {
        QTest::addColumn<QByteArray>("person");
        QTest::addColumn<int>("expected");
        QTest::newRow("missing") << QByteArray() << -1;
        QTest::newRow("null") << QByteArray("null") << -1;
        QTest::newRow("2.0") << QByteArray("2.0") << 2;
        QTest::newRow("fraction cut") << QByteArray("3.9") << 3;
        QTest::newRow("zero") << QByteArray("0") << 0;
        QTest::newRow("text is no person") << QByteArray(R"("2")") << -1;
    }

    void formHitPerson() {
        QFETCH(QByteArray, person);
        QFETCH(int, expected);
        QJsonObject o = test::jsonObject(R"({"verb": "falar", "gloss": "to speak", "tense": "presente"})");
        // An empty person text leaves the key out of the object entirely.
        if (!person.isEmpty())
            o.insert("person", test::jsonValue(person));
        QCOMPARE(FormHit::fromJson(o), (FormHit{"falar", "to speak", "presente", expected}));
    }

    // Only the third element survives: the first has an empty verb and the second is a string. The
    // missing gloss reads as "", and person 0 is kept.
    void formHitList() {
        QCOMPARE(
            FormHit::listFromJson(test::jsonValue(R"([{"verb": "", "tense": "pps"}, "falo",)"
                                                  R"( {"verb": "falar", "tense": "pps", "person": 0}])")),
            (QList<FormHit>{{"falar", "", "pps", 0}}));
    }

    void conjugation() {
        // The tenses keep the answer's order, which is not the alphabet's.
        const auto conj = Conjugation::tryParse(
            test::ordered(
                R"({"verb": "falar", "gloss": "to speak", "conj": {)"
                R"("presente": ["falo", null, "fala", 4], "participio": "falado",)"
                R"( "gerundio": "falando", "pps": [], "note": {"a": 1}, "imperfeito": ["falava"]}})"),
            " falar ");
        // Inside presente, null becomes "" and 4 becomes "4". pps is kept though empty, participio
        // and gerundio move to their own fields, and note, an object, is dropped.
        QVERIFY(conj);
        QCOMPARE(conj->verb, "falar");
        QCOMPARE(conj->gloss, "to speak");
        QCOMPARE(conj->tenses,
                 (Tenses{{"presente", {"falo", "", "fala", "4"}}, {"pps", {}}, {"imperfeito", {"falava"}}}));
        QCOMPARE(conj->participio, "falado");
        QCOMPARE(conj->gerundio, "falando");
    }

    // With verb null, the word passed in is used as given, with spaces and capital kept, and an
    // empty conj object still yields a conjugation with no tenses.
    void conjugationDefaults() {
        const auto conj = Conjugation::tryParse(test::ordered(R"({"verb": null, "conj": {}})"), " Falar ");
        QVERIFY(conj);
        QCOMPARE(*conj, (Conjugation{" Falar ", "", {}, "", ""}));
    }

    // A conjugation needs conj to be an object: missing, null, an array, or a string holding
    // object text all give nothing.
    void noConjugation_data() {
        QTest::addColumn<QJsonObject>("answer");
        QTest::newRow("no conj") << test::jsonObject(R"({"verb": "xyz"})");
        QTest::newRow("null conj") << test::jsonObject(R"({"verb": "xyz", "conj": null})");
        QTest::newRow("conj as an array") << test::jsonObject(R"({"conj": [["falo"]]})");
        QTest::newRow("conj as JSON text") << QJsonObject{{"conj", R"({"presente": ["falo"]})"}};
    }

    void noConjugation() {
        QFETCH(QJsonObject, answer);
        QVERIFY(!Conjugation::tryParse(test::ordered(answer), "xyz"));
    }

    // corrected_source and right are trimmed. Any object counts as a correction, so {"why": 3}
    // becomes ("", "", "3"), and the string "skip" is dropped. The blank literal reads as absent,
    // the empty br_diff object still gives a row of empty strings, and note 5 becomes the text
    // "5".
    void translation() {
        const Translation t = Translation::fromJson(test::jsonObject(
            R"({"source": "eu quero um café", "direction": "pt->en", "translation": "I want a coffee",)"
            R"( "corrected_source": " Eu queria um café. ", "corrections": [{"wrong": "quero", "right": " queria ",)"
            R"( "why": null}, "skip", {"why": 3}], "literal": "  ", "register": "neutral",)"
            R"( "br_diff": [{"pt": "pequeno-almoço", "br": "café da manhã", "gloss": "breakfast"}, {}],)"
            R"( "note": 5})"));
        QCOMPARE(t.source, "eu quero um café");
        QCOMPARE(t.direction, "pt->en");
        QCOMPARE(t.translation, "I want a coffee");
        QCOMPARE(t.correctedSource, QString("Eu queria um café."));
        QCOMPARE(t.corrections, (QList<Correction>{{"quero", "queria", ""}, {"", "", "3"}}));
        QVERIFY(!t.literal);
        QCOMPARE(t.register_, QString("neutral"));
        QCOMPARE(t.brDiff, (QList<BrDiff>{{"pequeno-almoço", "café da manhã", "breakfast"}, {"", "", ""}}));
        QCOMPARE(t.note, QString("5"));
    }

    // corrections given as text, br_diff given as an object and a null source all read as defaults
    // rather than errors, and an empty object gives a default Translation.
    void translationDefaults() {
        const Translation t = Translation::fromJson(
            test::jsonObject(R"({"translation": "olá", "source": null, "corrections": "[]",)"
                             R"( "br_diff": {"pt": "x"}})"));
        QCOMPARE(t, (Translation{.translation = "olá"}));
        QCOMPARE(Translation::fromJson({}), Translation{});
    }

    // toJson writes src, tr and dir in that order with no spaces, and reading that text back gives
    // the same record. A missing tr and a null dir read as empty.
    void pastTranslation() {
        const PastTranslation past{"bom dia", "good morning", "pt->en"};
        const QByteArray text = past.toJson().text();
        QCOMPARE(text, R"({"src":"bom dia","tr":"good morning","dir":"pt->en"})");
        QCOMPARE(PastTranslation::fromJson(test::jsonObject(text)), past);
        QCOMPARE(PastTranslation::fromJson(test::jsonObject(R"({"src": "olá", "dir": null})")),
                 (PastTranslation{"olá", "", ""}));
    }

    // Counts are cut toward zero, so 3.7 gives 3 and -0.5 gives 0. The element 7 is dropped,
    // leaving two words, and " noun " is trimmed while a blank pos is absent. A word with status
    // "in_deck" is not new, while one with no status is.
    void readResult() {
        const ReadResult r = ReadResult::fromJson(test::jsonObject(
            R"({"text": "A casa é nova.", "counts": {"new": 3.7, "in_deck": 1, "known": -0.5},)"
            R"( "words": [{"surface": "Casa", "lemma": "casa", "gloss": "house", "pos": " noun ",)"
            R"( "status": "in_deck", "audio": "casa.mp3"}, 7, {"surface": "nova", "pos": "  "}]})"));
        QCOMPARE(r.text, "A casa é nova.");
        QCOMPARE(r.newCount, 3);
        QCOMPARE(r.inDeckCount, 1);
        QCOMPARE(r.knownCount, 0);
        QCOMPARE(r.words.size(), 2);
        QCOMPARE(r.words[0],
                 (ReadWord{"Casa", "casa", "house", QString("noun"), "in_deck", QString("casa.mp3")}));
        QVERIFY(!r.words[0].isNew());
        QCOMPARE(r.words[1], (ReadWord{.surface = "nova"}));
        QVERIFY(r.words[1].isNew());
    }

    // Missing or null counts, and counts whose values are not numbers, all leave the three counts
    // at 0.
    void readCountsDefault_data() {
        QTest::addColumn<QByteArray>("json");
        QTest::newRow("no counts") << QByteArray(R"({"text": "x"})");
        QTest::newRow("counts null") << QByteArray(R"({"counts": null})");
        QTest::newRow("counts not numbers")
            << QByteArray(R"({"counts": {"new": "5", "in_deck": null, "known": true}})");
    }

    void readCountsDefault() {
        QFETCH(QByteArray, json);
        const ReadResult r = ReadResult::fromJson(test::jsonObject(json));
        QCOMPARE(r.newCount, 0);
        QCOMPARE(r.inDeckCount, 0);
        QCOMPARE(r.knownCount, 0);
    }

    // counts present but not an object throws, unlike null or non-number values inside it.
    void readCountsNotAnObject() {
        QVERIFY_THROWS_EXCEPTION(RecordTypeError,
                                 ReadResult::fromJson(test::jsonObject(R"({"counts": [1, 2]})")));
        QVERIFY_THROWS_EXCEPTION(RecordTypeError, ReadResult::fromJson(test::jsonObject(R"({"counts": 5})")));
    }

    // Only a null or "new" status counts as new; an empty status string does not.
    void readWordStatus() {
        QVERIFY(ReadWord::fromJson(test::jsonObject(R"({"status": null})")).isNew());
        QVERIFY(ReadWord::fromJson(test::jsonObject(R"({"status": "new"})")).isNew());
        QVERIFY(!ReadWord::fromJson(test::jsonObject(R"({"status": "known"})")).isNew());
        QVERIFY(!ReadWord::fromJson(test::jsonObject(R"({"status": ""})")).isNew());
    }

    // A scenario needs a non-empty key: the empty key, the null element and the element without a
    // key are dropped, and a missing label or open reads as empty. A string in place of an array
    // gives no scenarios.
    void scenarios() {
        QCOMPARE(Scenario::listFromJson(
                     test::jsonValue(R"([{"key": "", "label": "x"}, null,)"
                                     R"( {"key": "cafe", "label": "At the café", "open": "Bom dia!"},)"
                                     R"( {"label": "no key"}, {"key": "taxi"}])")),
                 (QList<Scenario>{{"cafe", "At the café", "Bom dia!"}, {"taxi", "", ""}}));
        QVERIFY(Scenario::listFromJson(test::jsonValue(R"("cafe")")).isEmpty());
    }

    void coachTurn() {
        QCOMPARE(CoachTurn::fromJson(
                     test::jsonObject(R"({"reply": "E para beber?", "note": "um café, not uma café"})")),
                 (CoachTurn{"E para beber?", "um café, not uma café"}));
        QCOMPARE(CoachTurn::fromJson(test::jsonObject(R"({"reply": "Olá", "note": null})")),
                 (CoachTurn{"Olá", ""}));
        QCOMPARE(CoachTurn::fromJson({}), CoachTurn{});
    }

    // A missing or null unit becomes "other", numbers are cut toward zero (12.7 to 12, -1.5 to
    // -1), a null learned gives 0 and the string "basics" is dropped. An object in place of an
    // array gives no stats.
    void unitStats() {
        QCOMPARE(UnitStat::listFromJson(
                     test::jsonValue(R"([{"unit": "casa", "total": 10, "started": 12.7, "learned": null},)"
                                     R"( "basics", {"total": 4}, {"unit": null, "learned": -1.5}])")),
                 (QList<UnitStat>{{"casa", 10, 12, 0}, {"other", 4, 0, 0}, {"other", 0, 0, -1}}));
        QVERIFY(UnitStat::listFromJson(test::jsonValue(R"({"unit": "casa"})")).isEmpty());
    }

    // A string where a number belongs, such as total "10", throws here, although the same readers
    // accept null or missing keys. The conjugation rows check the kind of verb and of participio.
    void wrongKindFails_data() {
        QTest::addColumn<QString>("reader");
        QTest::addColumn<QByteArray>("json");
        QTest::newRow("verb inf") << "verbs" << QByteArray(R"({"v": [{"inf": 1}]})");
        QTest::newRow("verb gloss") << "verbs" << QByteArray(R"({"v": [{"inf": "ser", "gloss": ["be"]}]})");
        QTest::newRow("form tense") << "forms" << QByteArray(R"({"v": [{"verb": "ser", "tense": 2}]})");
        QTest::newRow("conjugation verb") << "conjugation" << QByteArray(R"({"verb": 5, "conj": {}})");
        QTest::newRow("conjugation participle")
            << "conjugation" << QByteArray(R"({"conj": {"participio": ["falado"]}})");
        QTest::newRow("translation source") << "translation" << QByteArray(R"({"source": 1})");
        QTest::newRow("translation direction")
            << "translation" << QByteArray(R"({"direction": ["pt", "en"]})");
        QTest::newRow("translation text") << "translation" << QByteArray(R"({"translation": {"text": "x"}})");
        QTest::newRow("history src") << "past" << QByteArray(R"({"src": 3, "tr": "x"})");
        QTest::newRow("read text") << "read" << QByteArray(R"({"text": false})");
        QTest::newRow("read word surface") << "read" << QByteArray(R"({"words": [{"surface": 1}]})");
        QTest::newRow("read word status")
            << "read" << QByteArray(R"({"words": [{"surface": "a", "status": 2}]})");
        QTest::newRow("scene key") << "scenarios" << QByteArray(R"({"v": [{"key": 1}]})");
        QTest::newRow("scene opening")
            << "scenarios" << QByteArray(R"({"v": [{"key": "cafe", "open": []}]})");
        QTest::newRow("coach note") << "turn" << QByteArray(R"({"reply": "x", "note": false})");
        QTest::newRow("unit key") << "units" << QByteArray(R"({"v": [{"unit": 3}]})");
        QTest::newRow("unit total as text")
            << "units" << QByteArray(R"({"v": [{"unit": "casa", "total": "10"}]})");
        QTest::newRow("unit learned as bool") << "units" << QByteArray(R"({"v": [{"learned": true}]})");
    }

    // The name check comes first, because calling the empty function returned for an unknown name
    // would throw std::bad_function_call rather than RecordTypeError.
    void wrongKindFails() {
        QFETCH(QString, reader);
        QFETCH(QByteArray, json);
        QVERIFY(readers().contains(reader));
        QVERIFY_THROWS_EXCEPTION(RecordTypeError, readers().value(reader)(test::jsonObject(json)));
    }
};

QTEST_GUILESS_MAIN(TestPageRecords)
#include "tst_page_records.moc"
