/*
 * Tests how Entry::tryParse reads a dictionary article given as a JSON object, as JSON text or as
 * order-keeping OrderedJson. It also covers how the entry's source, withConj and isEmpty behave.
 * Every row in noArticle_data must give no entry: values that are neither objects nor object text,
 * and objects whose known fields hold nothing. reads() parses each article both from text and from
 * OrderedJson and requires equal results, so the two routes cannot drift apart. The source tests
 * require the stored text to match the input byte for byte, and withConj to replace only the conj
 * value where it stood.
 */
#include "data/api/records/entry.h"
#include "json_fixture.h"

#include <QJsonDocument>
#include <QTest>

using namespace tovira;
using namespace tovira::api;

// Registering Entry lets it serve as a QTest data column type in reads_data and isEmpty_data.
Q_DECLARE_METATYPE(tovira::api::Entry)

class TestEntry : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void noArticle_data() {
        QTest::addColumn<QJsonValue>("value");
        QTest::newRow("empty object") << QJsonValue(QJsonObject{});
        QTest::newRow("empty meanings") << QJsonValue(test::jsonObject(R"({"meanings": []})"));
        QTest::newRow("blank grammar") << QJsonValue(test::jsonObject(R"({"grammar": "   "})"));
        QTest::newRow("meanings without objects")
            << QJsonValue(test::jsonObject(R"({"meanings": [1, "x"]})"));
        // participio is a plain string, not a list of forms, so once the empty presente is dropped
        // no tense remains and nothing counts as content.
        QTest::newRow("only empty tenses")
            << QJsonValue(test::jsonObject(R"({"conj": {"presente": [], "participio": "falado"}})"));
        QTest::newRow("only unknown keys") << QJsonValue(test::jsonObject(R"({"extra": [1, 2]})"));
        QTest::newRow("array") << test::jsonValue(R"([{"grammar": "regular"}])");
        QTest::newRow("blank text") << QJsonValue(QStringLiteral("  \n "));
        QTest::newRow("malformed text") << QJsonValue(QStringLiteral(R"({"grammar": "regular")"));
        QTest::newRow("text holding an array") << QJsonValue(QStringLiteral(R"([{"grammar": "regular"}])"));
        QTest::newRow("number") << QJsonValue(3);
        // Deeper than any article, and deep enough to exhaust the stack of a reader that recurses.
        QTest::newRow("text nested 200,000 deep")
            << QJsonValue(QString("{\"meanings\":" + QString(200'000, '[') + QString(200'000, ']') + "}"));
        QTest::newRow("null") << QJsonValue(QJsonValue::Null);
    }

    void noArticle() {
        QFETCH(QJsonValue, value);
        QVERIFY(!Entry::tryParse(value));
    }

    void reads_data() {
        QTest::addColumn<QByteArray>("article");
        QTest::addColumn<Entry>("expected");
        // Expected entries use designated initializers, so every field not named must come out
        // empty; source is left out here because reads() copies it over before comparing.
        QTest::newRow("meaning trimmed, no note")
            << QByteArray(R"({"meanings": [{"trans": "  house  "}]})") << Entry{.meanings = {{"house", {}}}};
        // The number and the string are skipped, and a null trans becomes an empty string, while
        // the note keeps its trimmed text, giving the single meaning ("", "informal").
        QTest::newRow("meanings: non-objects skipped, null text empty")
            << QByteArray(R"({"meanings": [7, "x", {"trans": null, "note": " informal "}]})")
            << Entry{.meanings = {{"", QString("informal")}}};
        // QJsonDocument builds the article so that synonyms is a properly escaped JSON string
        // holding array text, which the entry decodes into two synonyms.
        QTest::newRow("synonyms from a text holding an array")
            << QJsonDocument(QJsonObject{{"synonyms", R"(["lar", "morada"])"}}).toJson()
            << Entry{.synonyms = {"lar", "morada"}};
        QTest::newRow("synonyms as an array, numbers as text")
            << QByteArray(R"({"synonyms": ["lar", 2]})") << Entry{.synonyms = {"lar", "2"}};
        // Tenses keep the article's order, presente then imperfeito; pps with no forms and
        // participio as a plain string are both dropped.
        QTest::newRow("conj keeps only tenses with forms, in the article's order")
            << QByteArray(R"({"conj": {"presente": ["falo", "falas"], "participio": "falado", "pps": [],)"
                          R"( "imperfeito": ["falava"]}})")
            << Entry{.conj = {{"presente", {"falo", "falas"}}, {"imperfeito", {"falava"}}}};
        QTest::newRow("conj tense held as JSON text")
            << QJsonDocument(QJsonObject{{"conj", QJsonObject{{"pps", R"(["falei"])"}}}}).toJson()
            << Entry{.conj = {{"pps", {"falei"}}}};
        QTest::newRow("conj that is not an object, grammar as text")
            << QByteArray(R"({"conj": ["falo"], "grammar": 12})") << Entry{.grammar = QString("12")};
        QTest::newRow("collocations, quotes and corpus lines")
            << QByteArray(R"({"collocations": [{"t": "casa cheia"}, {"trans": "full house", "t": null}],)"
                          R"( "lit": [{"text": " Era uma vez ", "src": 1911}, "skip"],)"
                          R"( "corpus": [{"t": "pharmacia", "tag": "pre-reform"}, {"t": "x", "tag": "  "}]})")
            << Entry{.collocations = {{"casa cheia", ""}, {"", "full house"}},
                     .lit = {{"Era uma vez", "1911"}},
                     .corpus = {{"pharmacia", QString("pre-reform")}, {"x", {}}}};
        // meanings as an object, lit as the text "[]" and corpus as a number all read as empty
        // lists rather than failing, so only the trimmed grammar remains.
        QTest::newRow("lists of the wrong kind read as empty")
            << QByteArray(R"({"meanings": {"trans": "x"}, "lit": "[]", "corpus": 3, "grammar": " nota "})")
            << Entry{.grammar = QString("nota")};
    }

    void reads() {
        QFETCH(QByteArray, article);
        QFETCH(Entry, expected);

        // A card stores its entry as JSON text, the server sends an object: both read the same.
        const auto fromText = Entry::tryParse(QString::fromUtf8(article));
        QVERIFY(fromText);
        // tryParse keeps the input text as source; copying it into expected leaves only the parsed
        // fields to compare.
        expected.source = fromText->source;
        QCOMPARE(*fromText, expected);
        // Every row has some content, so none may read as empty.
        QVERIFY(!fromText->isEmpty());
        // The OrderedJson route must give an entry equal to the one read from text.
        QCOMPARE(Entry::tryParse(test::ordered(article)), fromText);
    }

    void sourceIsWrittenBackAsItCame() {
        // Keys in no sorted order, keys this version does not know, non-ASCII text, a null.
        const QByteArray original =
            R"({"meanings":[{"trans":"house"}],"ipa":"ˈkazɐ",)"
            R"("audio_v2":{"rate":0.65,"by":"x"},"grammar":null,"conj":{"pps":["fui"]}})";
        const auto entry = Entry::tryParse(QString::fromUtf8(original));
        QVERIFY(entry);
        // The bytes must match exactly, so the non-ASCII ipa, the unknown audio_v2 object and the
        // null grammar survive a save and reload.
        QCOMPARE(entry->source, original);
        // Parsing the stored source again gives an equal entry, so storing and reloading a card is
        // stable.
        const auto again = Entry::tryParse(QString::fromUtf8(entry->source));
        QVERIFY(again);
        QCOMPARE(*again, *entry);
        QCOMPARE(Entry::tryParse(test::ordered(original))->source, original);
    }

    void replacedConjIsReadAgain() {
        // The word look-up sends a fresher conjugation beside the card: its entry is read again from
        // the stored source with "conj" replaced where it stood.
        const auto entry = Entry::tryParse(QString::fromUtf8(
            R"({"meanings":[{"trans":"to speak"}],"conj":{"presente":["falo"]},"extra":1})"));
        QVERIFY(entry);
        // withConj takes the new conj as JSON text and returns an optional; the expected source
        // keeps conj between meanings and extra, with everything else untouched.
        const auto updated = entry->withConj(R"({"pps":["falei","falaste"],"imperfeito":["falava"]})");
        QVERIFY(updated);
        QCOMPARE(updated->conj, (Tenses{{"pps", {"falei", "falaste"}}, {"imperfeito", {"falava"}}}));
        QCOMPARE(updated->meanings, entry->meanings);
        QCOMPARE(updated->source, R"({"meanings":[{"trans":"to speak"}],)"
                                  R"("conj":{"pps":["falei","falaste"],"imperfeito":["falava"]},"extra":1})");
    }

    // An empty grammar string still counts as empty, but a corpus line with empty text does not:
    // any list element makes the entry non-empty.
    void isEmpty_data() {
        QTest::addColumn<Entry>("entry");
        QTest::addColumn<bool>("empty");
        QTest::newRow("nothing") << Entry{} << true;
        QTest::newRow("empty grammar") << Entry{.grammar = QString()} << true;
        QTest::newRow("grammar") << Entry{.grammar = QString("irregular")} << false;
        QTest::newRow("one synonym") << Entry{.synonyms = {"lar"}} << false;
        QTest::newRow("one tense") << Entry{.conj = {{"presente", {"falo"}}}} << false;
        QTest::newRow("one corpus line") << Entry{.corpus = {{"", {}}}} << false;
    }

    void isEmpty() {
        QFETCH(Entry, entry);
        QFETCH(bool, empty);
        QCOMPARE(entry.isEmpty(), empty);
    }
};

QTEST_GUILESS_MAIN(TestEntry)
#include "tst_entry.moc"
