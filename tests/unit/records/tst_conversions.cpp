/*
 * Data-driven tests of the JSON conversion helpers that read server answers. Each _data slot
 * builds a table of rows, and its matching slot fetches one row at a time and compares the
 * helper's result with the expected value. _list keeps only the object elements of a JSON array
 * and ignores everything else. _decodeList turns an array, or a string holding array text, into a
 * list of strings. Inputs are mostly JSON text turned into values by test::jsonValue, where empty
 * text stands for an undefined value, so the missing case needs no extra code.
 */
#include "data/api/conversions.h"
#include "json_fixture.h"

#include <QJsonArray>
#include <QTest>

using namespace tovira;
using namespace tovira::api;

class TestConversions : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Both columns are JSON text, and list() builds the expected QList<QJsonObject> from them. A
    // nested array is skipped rather than flattened, so [{"c": 3}] adds nothing.
    void list_data() {
        QTest::addColumn<QByteArray>("value");
        QTest::addColumn<QByteArray>("expected");
        QTest::newRow("objects kept in order, the rest skipped")
            << QByteArray(R"([1, {"a": 1}, "x", null, [{"c": 3}], {"b": 2}])")
            << QByteArray(R"([{"a": 1}, {"b": 2}])");
        QTest::newRow("empty array") << QByteArray("[]") << QByteArray("[]");
        QTest::newRow("an object is not a list") << QByteArray(R"({"a": 1})") << QByteArray("[]");
        QTest::newRow("null") << QByteArray("null") << QByteArray("[]");
        QTest::newRow("missing") << QByteArray() << QByteArray("[]");
    }

    void list() {
        QFETCH(QByteArray, value);
        QFETCH(QByteArray, expected);
        QList<QJsonObject> objects;
        // Each expected element is an object, so toObject loses nothing, and the result has the
        // same QList<QJsonObject> form that _list is compared against.
        for (const QJsonValue& o : test::jsonValue(expected).toArray())
            objects.append(o.toObject());
        QCOMPARE(_list(test::jsonValue(value)), objects);
    }

    // A string holding array text is not parsed by _list, unlike _decodeList below.
    void listDoesNotDecodeText() { QVERIFY(_list(QString(R"([{"a": 1}])")).isEmpty()); }

    // Values are built directly as QJsonValue here so that a string holding JSON text stays a
    // string; test::jsonValue would parse it. Nested values come back as compact JSON, so {"k": 1}
    // becomes {"k":1}.
    void decodeList_data() {
        QTest::addColumn<QJsonValue>("value");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("every element as text, null included")
            << test::jsonValue(R"(["a", 1, 2.5, true, null, {"k": 1}, [1, "x"]])")
            << QStringList{"a", "1", "2.5", "true", "null", R"({"k":1})", R"([1,"x"])"};
        QTest::newRow("text holding an array") << QJsonValue(R"(["lar", 2])") << QStringList{"lar", "2"};
        QTest::newRow("text with blanks around the array")
            << QJsonValue(" [\"lar\"]\n") << QStringList{"lar"};
        // Text that parses to an object rather than an array gives an empty list, as does text
        // that fails to parse.
        QTest::newRow("text holding an object") << QJsonValue(R"({"a": ["lar"]})") << QStringList{};
        QTest::newRow("malformed text") << QJsonValue(R"(["lar", )") << QStringList{};
        QTest::newRow("plain text") << QJsonValue("lar") << QStringList{};
        QTest::newRow("blank text") << QJsonValue("   ") << QStringList{};
        QTest::newRow("number") << QJsonValue(5) << QStringList{};
        QTest::newRow("object") << test::jsonValue(R"({"a": ["x"]})") << QStringList{};
        QTest::newRow("null") << QJsonValue(QJsonValue::Null) << QStringList{};
        QTest::newRow("missing") << QJsonValue(QJsonValue::Undefined) << QStringList{};
    }

    void decodeList() {
        QFETCH(QJsonValue, value);
        QFETCH(QStringList, expected);
        QCOMPARE(_decodeList(value), expected);
    }

    // Round trip: QJsonDocument::toJson writes indented output ending in a newline, with a space
    // and escaped quotes inside the tags, and _decodeList must still read back the same three
    // tags.
    void decodeListReadsItsOwnOutputBack() {
        const QStringList tags{"casa", "a b", "\"quoted\""};
        const QString stored = QString::fromUtf8(QJsonDocument(QJsonArray::fromStringList(tags)).toJson());
        QCOMPARE(_decodeList(stored), tags);
    }

    // Each row gives the JSON text fed in, whether an optional result is expected, and the text it
    // should hold; an empty QByteArray becomes an undefined value.
    void s_data() {
        QTest::addColumn<QByteArray>("value");
        QTest::addColumn<bool>("present");
        QTest::addColumn<QString>("expected");
        QTest::newRow("missing") << QByteArray() << false << QString();
        QTest::newRow("null") << QByteArray("null") << false << QString();
        QTest::newRow("trimmed") << QByteArray(R"("  casa \t")") << true << QString("casa");
        QTest::newRow("inner blanks kept") << QByteArray(R"(" bom  dia ")") << true << QString("bom  dia");
        QTest::newRow("empty") << QByteArray(R"("")") << false << QString();
        QTest::newRow("blank") << QByteArray(R"(" \n ")") << false << QString();
        QTest::newRow("whole number") << QByteArray("12") << true << QString("12");
        QTest::newRow("whole number written with a fraction") << QByteArray("3.0") << true << QString("3");
        QTest::newRow("fraction") << QByteArray("2.5") << true << QString("2.5");
        QTest::newRow("false") << QByteArray("false") << true << QString("false");
        QTest::newRow("array") << QByteArray(R"([1, "a"])") << true << QString(R"([1,"a"])");
        QTest::newRow("object") << QByteArray(R"({"a": 1})") << true << QString(R"({"a":1})");
    }

    void s() {
        QFETCH(QByteArray, value);
        QFETCH(bool, present);
        QFETCH(QString, expected);
        const auto text = _s(test::jsonValue(value));
        QCOMPARE(text.has_value(), present);
        // present guards the dereference, so an empty optional is never read.
        if (present)
            QCOMPARE(*text, expected);
    }
};

QTEST_GUILESS_MAIN(TestConversions)
#include "tst_conversions.moc"
