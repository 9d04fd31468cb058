/*
 * Tests the readers for WikiEntry, LexHit and ExamplePair. Missing or null text fields read as
 * empty, and some fields, such as extract and trans_ru, accept numbers as text. A field holding
 * the wrong kind of value, such as a number for lang or term or an array for trans, throws
 * RecordTypeError, and one bad element fails a whole list. wrongKindFails runs every such case
 * through a table of readers keyed by name, so one data table covers all five readers.
 */
#include "data/api/records/lexicon.h"
#include "data/api/records/record_type_error.h"
#include "json_fixture.h"

#include <QHash>
#include <QTest>
#include <functional>

using namespace tovira;
using namespace tovira::api;

// Registers the record types so they can serve as QTest data column types.
Q_DECLARE_METATYPE(tovira::api::WikiEntry)
Q_DECLARE_METATYPE(tovira::api::LexHit)

namespace {

// Each reader under test, fed one object; list readers take the array under "v".
using Reader = std::function<void(const QJsonObject&)>;
// A function-local static built on the first call. Each lambda discards the result because only
// whether the call throws matters, and list readers take the value under v, so a row must wrap its
// array as {"v": [...]}.
const QHash<QString, Reader>& readers() {
    static const QHash<QString, Reader> table{
        {"wiki", [](const QJsonObject& o) { (void)WikiEntry::tryParse(o); }},
        {"hit", [](const QJsonObject& o) { (void)LexHit::fromJson(o); }},
        {"hits", [](const QJsonObject& o) { (void)LexHit::listFromJson(o.value("v")); }},
        {"pair", [](const QJsonObject& o) { (void)ExamplePair::fromJson(o); }},
        {"pairs", [](const QJsonObject& o) { (void)ExamplePair::listFromJson(o.value("v")); }},
    };
    return table;
}

} // namespace

class TestLexicon : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // present says whether tryParse returns an entry; the rows show this happens only for an
    // object whose extract has non-blank text, never for a string holding such an object.
    void wiki_data() {
        QTest::addColumn<QJsonValue>("value");
        QTest::addColumn<bool>("present");
        QTest::addColumn<WikiEntry>("expected");
        QTest::newRow("every key") << QJsonValue(QJsonObject{{"lang", "pt"},
                                                             {"title", "Lisboa"},
                                                             {"extract", " Capital. "},
                                                             {"url", "https://w.example/L"}})
                                   << true << WikiEntry{"pt", "Lisboa", "Capital.", "https://w.example/L"};
        // A missing lang and a null title or url all read as empty strings.
        QTest::newRow("no lang, null title and url")
            << test::jsonValue(R"({"title": null, "extract": "Capital.", "url": null})") << true
            << WikiEntry{"", "", "Capital.", ""};
        QTest::newRow("extract read as text")
            << test::jsonValue(R"({"extract": 1755})") << true << WikiEntry{"", "", "1755", ""};
        QTest::newRow("blank extract")
            << test::jsonValue(R"({"lang": "pt", "extract": "   "})") << false << WikiEntry{};
        QTest::newRow("no extract") << test::jsonValue(R"({"lang": "pt", "title": "Lisboa"})") << false
                                    << WikiEntry{};
        QTest::newRow("array") << test::jsonValue(R"([{"extract": "Capital."}])") << false << WikiEntry{};
        QTest::newRow("text") << QJsonValue(R"({"extract": "Capital."})") << false << WikiEntry{};
        QTest::newRow("null") << QJsonValue(QJsonValue::Null) << false << WikiEntry{};
    }

    void wiki() {
        QFETCH(QJsonValue, value);
        QFETCH(bool, present);
        QFETCH(WikiEntry, expected);
        const auto wiki = WikiEntry::tryParse(value);
        QCOMPARE(wiki.has_value(), present);
        if (present)
            QCOMPARE(*wiki, expected);
    }

    // term and trans are kept as given, spaces included, while trans_ru, trans_pt, pos and gender
    // are trimmed, and a blank one is absent; pos "  " therefore gives no value.
    void lexHit_data() {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<LexHit>("expected");
        QTest::newRow("term and trans untrimmed, the rest trimmed")
            << QByteArray(R"({"term": " casa ", "trans": "house ", "trans_ru": " дом ", "trans_pt": "lar",)"
                          R"( "pos": " n ", "gender": "f"})")
            << LexHit{" casa ", "house ", QString("дом"), QString("lar"), QString("n"), QString("f")};
        QTest::newRow("missing and null") << QByteArray(R"({"term": "casa", "trans": null, "gender": null})")
                                          << LexHit{"casa", "", {}, {}, {}, {}};
        QTest::newRow("optional glosses converted, blanks absent")
            << QByteArray(R"({"term": "dez", "trans_ru": 10, "pos": "  "})")
            << LexHit{"dez", "", QString("10")};
    }

    void lexHit() {
        QFETCH(QByteArray, json);
        QFETCH(LexHit, expected);
        QCOMPARE(LexHit::fromJson(test::jsonObject(json)), expected);
    }

    // Of five elements, the empty term, the number 3 and the object without a term are dropped; a
    // term of one space is kept because terms are not trimmed, leaving two hits. An object in
    // place of an array gives no hits.
    void hitList() {
        const auto hits = LexHit::listFromJson(test::jsonValue(
            R"([{"term": "", "trans": "x"}, 3, {"term": "casa"}, {"trans": "y"}, {"term": " "}])"));
        QCOMPARE(hits.size(), 2);
        QCOMPARE(hits[0].term, "casa");
        QCOMPARE(hits[1].term, " ");
        QVERIFY(LexHit::listFromJson(test::jsonValue(R"({"term": "casa"})")).isEmpty());
    }

    // A pair needs a non-empty src, and a null dst becomes empty: the five elements give "Bom
    // dia." with an empty dst, and "Olá!" with "Hi!".
    void exampleList() {
        const auto pairs = ExamplePair::listFromJson(test::jsonValue(
            R"([{"src": "", "dst": "a"}, {"src": "Bom dia.", "dst": null}, "x", {"dst": "b"}, {"src": "Olá!", "dst": "Hi!"}])"));
        QCOMPARE(pairs, (QList<ExamplePair>{{"Bom dia.", ""}, {"Olá!", "Hi!"}}));
        QVERIFY(ExamplePair::listFromJson(test::jsonValue("null")).isEmpty());
    }

    void wrongKindFails_data() {
        QTest::addColumn<QString>("reader");
        QTest::addColumn<QByteArray>("json");
        QTest::newRow("wiki lang") << "wiki" << QByteArray(R"({"lang": 5, "extract": "x"})");
        QTest::newRow("wiki title") << "wiki" << QByteArray(R"({"title": true, "extract": "x"})");
        QTest::newRow("wiki url") << "wiki" << QByteArray(R"({"url": {}, "extract": "x"})");
        QTest::newRow("hit term") << "hit" << QByteArray(R"({"term": 5, "trans": "x"})");
        QTest::newRow("hit trans") << "hit" << QByteArray(R"({"term": "casa", "trans": ["house"]})");
        QTest::newRow("one bad hit fails the list")
            << "hits" << QByteArray(R"({"v": [{"term": "casa"}, {"term": 42}]})");
        QTest::newRow("pair src") << "pair" << QByteArray(R"({"src": 1, "dst": "x"})");
        QTest::newRow("pair dst") << "pair" << QByteArray(R"({"src": "x", "dst": false})");
        QTest::newRow("one bad pair fails the list")
            << "pairs" << QByteArray(R"({"v": [{"src": "Olá", "dst": {}}]})");
    }

    void wrongKindFails() {
        QFETCH(QString, reader);
        QFETCH(QByteArray, json);
        // The first check turns a misspelled reader name into a plain failure; otherwise value()
        // would return an empty std::function, whose call throws std::bad_function_call instead of
        // RecordTypeError.
        QVERIFY(readers().contains(reader));
        QVERIFY_THROWS_EXCEPTION(RecordTypeError, readers().value(reader)(test::jsonObject(json)));
    }
};

QTEST_GUILESS_MAIN(TestLexicon)
#include "tst_lexicon.moc"
