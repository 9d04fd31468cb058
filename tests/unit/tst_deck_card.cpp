/*
 * Checks how DeckCard reads and writes a deck entry. fromJson normalises a loose JSON object and
 * refuses one without a text id, and toJson().text() writes every key in a fixed order, with tags
 * and entry stored as JSON text. readingRules compares that text with the expected card put
 * through canonical(), so key order matters but spacing does not. Other slots cover repeated round
 * trips, the audio URL built from buildconfig::audioBaseUrl, and withEntry replacing only the
 * entry.
 */
#include "buildconfig.h"
#include "data/ordered_json.h"
#include "data/store/deck_card.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QTest>

using namespace tovira;

namespace {
QJsonObject parse(const char* json) {
    // Invalid JSON gives a null document, whose object() is empty.
    return QJsonDocument::fromJson(json).object();
}

// JSON text in one canonical spelling that keeps the order of the keys.
QByteArray canonical(const QByteArray& json) {
    // The parse result is unwrapped with value(), so every expected text handed in must be valid
    // JSON.
    return orderedText(parseOrdered(json).value());
}
} // namespace

class TestDeckCard : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void readingRules_data() {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QByteArray>("expected"); // the card written back, keys in this order
        // A missing course becomes pt, term and trans become empty text, freq becomes 0, tags
        // becomes the text [], and the other optional fields become null.
        QTest::newRow("minimal")
            << QByteArray(R"({"id":"c1"})")
            << QByteArray(R"({"id":"c1","course":"pt","term":"","trans":"","trans_ru":null,"trans_pt":null,)"
                          R"("pos":null,"gender":null,"note":null,"ex_t":null,"ex_trans":null,"audio":null,)"
                          R"("unit":null,"freq":0,"tags":"[]","entry":null})");
        // Several rules at once: a null course becomes pt, trans_ru is trimmed and a blank pos
        // becomes null. unit 7 and note true are written as text, and freq 12.9 is cut to 12. The
        // tag list becomes JSON text, with the number 1 turned into a string.
        QTest::newRow("optional texts trimmed, blank is none, numbers become text")
            << QByteArray(R"({"id":"c2","course":null,"term":"casa","trans":"house","trans_ru":"  дом ",)"
                          R"("pos":"   ","unit":7,"note":true,"freq":12.9,"tags":["a",1],"audio":"c2.wav"})")
            << QByteArray(
                   R"({"id":"c2","course":"pt","term":"casa","trans":"house","trans_ru":"дом",)"
                   R"("trans_pt":null,"pos":null,"gender":null,"note":"true","ex_t":null,"ex_trans":null,)"
                   R"("audio":"c2.wav","unit":"7","freq":12,"tags":"[\u0022a\u0022,\u00221\u0022]","entry":null})");
        // \u0022 is a quote inside the JSON texts.
        QTest::newRow("tags as JSON text, entry as JSON text")
            << QByteArray(
                   R"({"id":"c3","course":"en","tags":"[\u0022frase\u0022]",)"
                   R"("entry":"{\u0022meanings\u0022:[{\u0022trans\u0022:\u0022x\u0022}],\u0022extra\u0022:{\u0022k\u0022:1}}"})")
            << QByteArray(
                   R"({"id":"c3","course":"en","term":"","trans":"","trans_ru":null,"trans_pt":null,)"
                   R"("pos":null,"gender":null,"note":null,"ex_t":null,"ex_trans":null,"audio":null,)"
                   R"("unit":null,"freq":0,"tags":"[\u0022frase\u0022]",)"
                   R"("entry":"{\u0022meanings\u0022:[{\u0022trans\u0022:\u0022x\u0022}],\u0022extra\u0022:{\u0022k\u0022:1}}"})");
        // A course value that is not a bare course code is treated as missing and replaced by pt.
        QTest::newRow("a course that is not a course code counts as missing")
            << QByteArray(R"({"id":"c5","course":"pt&limit=1"})")
            << QByteArray(R"({"id":"c5","course":"pt","term":"","trans":"","trans_ru":null,"trans_pt":null,)"
                          R"("pos":null,"gender":null,"note":null,"ex_t":null,"ex_trans":null,"audio":null,)"
                          R"("unit":null,"freq":0,"tags":"[]","entry":null})");
        // Tags that do not parse become [], an entry whose meanings list is empty becomes null,
        // and a freq given as text reads as 0.
        QTest::newRow("unusable tags and an empty entry")
            << QByteArray(R"({"id":"c4","tags":"not json","entry":{"meanings":[]},"freq":"9"})")
            << QByteArray(R"({"id":"c4","course":"pt","term":"","trans":"","trans_ru":null,"trans_pt":null,)"
                          R"("pos":null,"gender":null,"note":null,"ex_t":null,"ex_trans":null,"audio":null,)"
                          R"("unit":null,"freq":0,"tags":"[]","entry":null})");
    }

    void readingRules() {
        QFETCH(QByteArray, json);
        QFETCH(QByteArray, expected);
        const auto card = DeckCard::fromJson(QJsonDocument::fromJson(json).object());
        QVERIFY(card);
        // Comparing text rather than parsed objects checks the key order as well as the values.
        QCOMPARE(card->toJson().text(), canonical(expected));
    }

    void aCardWithoutTextIdIsSkipped() {
        // Without an id, or with a numeric one, fromJson gives no card.
        QVERIFY(!DeckCard::fromJson(parse(R"({"term":"casa"})")));
        QVERIFY(!DeckCard::fromJson(parse(R"({"id":5})")));
    }

    void survivesAnyNumberOfRoundTrips() {
        const QJsonObject original = parse(
            R"({"id":"pt-casa-casa","course":"pt","term":"casa","trans":"house","trans_ru":"дом","pos":"noun",)"
            R"("gender":"f","note":"n","ex_t":"A casa.","ex_trans":"The house.","audio":"pt-casa-casa.wav",)"
            R"("unit":"casa","freq":120,"tags":["a2","casa"],)"
            R"("entry":{"meanings":[{"trans":"house","note":"home"}],"synonyms":["lar"],"future_key":[1,2]}})");
        const auto first = DeckCard::fromJson(original);
        QVERIFY(first);
        // The first write is the reference. Reading it back and writing again must give the same
        // bytes on each of the five rounds.
        const QByteArray firstText = first->toJson().text();
        QByteArray written = firstText;
        for (int round = 0; round < 5; ++round) {
            // Through the file's text form each time, as the deck file does.
            const auto card = DeckCard::fromJson(QJsonDocument::fromJson(written).object());
            QVERIFY(card);
            written = card->toJson().text();
            QCOMPARE(written, firstText);
        }
        const QJsonObject object = QJsonDocument::fromJson(written).object();
        // After the trips, tags is still stored as a string and the unknown entry key future_key
        // survives inside the entry text. Reading the object again restores the tag list.
        QVERIFY(object.value("tags").isString());
        const QJsonObject entry = QJsonDocument::fromJson(object.value("entry").toString().toUtf8()).object();
        QCOMPARE(entry.value("future_key"), QJsonValue(QJsonArray{1, 2}));
        QCOMPARE(DeckCard::fromJson(object)->tags, QStringList({"a2", "casa"}));
    }

    void audioUrlFollowsTheBaseUrl() {
        // No audio gives no URL; otherwise the file name is appended unchanged to the base URL.
        QCOMPARE(DeckCard::fromJson(parse(R"({"id":"a"})"))->audioUrl(), std::nullopt);
        QCOMPARE(DeckCard::fromJson(parse(R"({"id":"a","audio":"a.wav"})"))->audioUrl(),
                 QString::fromUtf8(buildconfig::audioBaseUrl) + "a.wav");
    }

    void withEntryKeepsEveryOtherField() {
        const auto card = DeckCard::fromJson(parse(R"({"id":"a","term":"t","tags":["x"],"freq":3})"));
        const auto entry = api::Entry::tryParse(parse(R"({"grammar":"g"})"));
        QVERIFY(entry);
        const DeckCard with = card->withEntry(*entry);
        // The expected object is the card's own output with only entry replaced by the new entry
        // as JSON text, so every other field must come through unchanged.
        QJsonObject expected = QJsonDocument::fromJson(card->toJson().text()).object();
        expected.insert("entry", R"({"grammar":"g"})");
        QCOMPARE(QJsonDocument::fromJson(with.toJson().text()).object(), expected);
    }
};

QTEST_GUILESS_MAIN(TestDeckCard)
#include "tst_deck_card.moc"
