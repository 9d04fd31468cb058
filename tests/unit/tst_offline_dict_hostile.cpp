/*
 * Feeds OfflineDict damaged pack files and checks that it degrades to empty results. Each slot
 * writes a word pack "pt", an examples pack or a Russian form table "ru_forms" at
 * OfflineDict::packPath, builds a dictionary with a base URL on the local host, and awaits its
 * coroutine searches with QCoro::waitFor. A broken pack must log a warning mentioning "pack",
 * return nothing, still count as installed, and be read again on the next call. A good pack, once
 * loaded, is served from memory even after its file is removed.
 */
#include "data/offline_dict/offline_dict.h"
#include "pack_files.h"
#include "test_env.h"

#include <QCoroTask>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTest>

using namespace tovira;
using namespace Qt::Literals::StringLiterals;

namespace {

// The smallest valid word list: one row with headword t, English gloss e and rank r. Most damaged
// variants below start from it.
const QByteArray kGoodWords = R"([{"t":"casa","e":"house","r":1}])";

// The gzip stream with one byte of its trailer changed (offset from the end).
QByteArray damaged(const QByteArray& json, int fromEnd) {
    // The gzip trailer is the last eight bytes: CRC-32, then the uncompressed length. Counting 6
    // from the end lands in the CRC and 3 in the length. The XOR mask is non-zero, so the byte
    // always changes.
    QByteArray bytes = bench::gzip(json);
    bytes[bytes.size() - fromEnd] = char(bytes[bytes.size() - fromEnd] ^ 0x5A);
    return bytes;
}

} // namespace

class TestOfflineDictHostile : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Each broken pack gives empty results and a warning, stays installed, and crashes nothing.
    void brokenPacks_data() {
        // Unless added through examples, each row targets the pt word pack. The rows cover the
        // gzip layer, JSON of the wrong shape or field types, and breaches of the JSON grammar.
        QTest::addColumn<QString>("id");
        QTest::addColumn<QByteArray>("file");
        auto words = [](const char* name, const QByteArray& file) { QTest::newRow(name) << u"pt"_s << file; };
        words("empty file", QByteArray());
        words("not gzip", "[{\"t\":\"casa\"}]");
        // Dropping nine bytes removes the whole eight-byte trailer and the last byte of compressed
        // data.
        words("truncated gzip", bench::gzip(kGoodWords).chopped(9));
        words("wrong CRC", damaged(kGoodWords, 6));
        words("wrong length", damaged(kGoodWords, 3));
        // The last byte is the top byte of the little-endian length. Setting it to 0x7F makes the
        // trailer claim roughly two gigabytes, and the pack must still fail cleanly.
        words("length claims gigabytes", [] {
            QByteArray bytes = bench::gzip(kGoodWords);
            bytes[bytes.size() - 1] = char(0x7F);
            return bytes;
        }());
        // Bytes after a complete gzip stream must make the pack fail rather than be ignored.
        words("gzip then garbage", bench::gzip(kGoodWords) + "junk");
        words("broken JSON", bench::gzip(R"([{"t":"casa","e":"house")"));
        // The error sits inside a value under a key with no meaning to the reader, so that value
        // must still be fully checked.
        words("broken JSON in an unknown key", bench::gzip(R"([{"t":"casa","x":[1,}])"));
        words("text after the list", bench::gzip(kGoodWords + " [1]"));
        // The bytes 0xFF and 0xFE never occur in UTF-8, so the gloss cannot decode.
        words("invalid UTF-8", bench::gzip("[{\"t\":\"casa\",\"e\":\"\xff\xfe\"}]"));
        words("an object, not a list", bench::gzip(R"({"t":"casa","e":"house"})"));
        words("a plain text", bench::gzip(R"("casa")"));
        words("headword is a number", bench::gzip(R"([{"t":"casa"},{"t":12}])"));
        words("gloss is a list", bench::gzip(R"([{"t":"casa","e":["house"]}])"));
        words("Russian gloss is an object", bench::gzip(R"([{"t":"casa","ru":{"a":"дом"}}])"));
        words("rank is a text", bench::gzip(R"([{"t":"casa","r":"1"}])"));
        words("rank is true", bench::gzip(R"([{"t":"casa","r":true}])"));
        // The grammar, checked as strictly as a general parser would.
        words("an escape JSON does not have", bench::gzip(R"([{"t":"ca\xsa"}])"));
        // A high surrogate must be followed by a low one; this row ends the string instead, and
        // the next row follows it with a plain letter.
        words("a lone surrogate", bench::gzip(R"([{"t":"casa","e":"\ud800"}])"));
        words("a high surrogate without its pair", bench::gzip(R"([{"t":"casa","e":"\ud83c\u0041"}])"));
        words("a short unicode escape", bench::gzip(R"([{"t":"casa","e":"\u00e"}])"));
        words("a control character in a text", bench::gzip("[{\"t\":\"ca\x01sa\"}]"));
        words("the text ends inside a string", bench::gzip("[{\"t\":\"casa"));
        words("the text ends after a backslash", bench::gzip("[{\"t\":\"casa\\"));
        words("a comma after the last row", bench::gzip(R"([{"t":"casa"},])"));
        words("a comma after the last field", bench::gzip(R"([{"t":"casa",}])"));
        words("a comma before the first row", bench::gzip(R"([,{"t":"casa"}])"));
        words("two rows without a comma", bench::gzip(R"([{"t":"casa"} {"t":"mar"}])"));
        words("a field without a colon", bench::gzip(R"([{"t" "casa"}])"));
        words("a name that is not a text", bench::gzip(R"([{t:"casa"}])"));
        words("a bare word", bench::gzip(R"([{"t":casa}])"));
        words("a misspelt null", bench::gzip(R"([{"t":"casa","p":nul}])"));
        // A leading zero, a trailing point and a plus sign all fall outside the JSON number
        // grammar. 1e400 fits the grammar but is beyond the range of a double.
        words("a rank with a leading zero", bench::gzip(R"([{"t":"casa","r":01}])"));
        words("a rank ending in a point", bench::gzip(R"([{"t":"casa","r":1.}])"));
        words("a rank with a plus", bench::gzip(R"([{"t":"casa","r":+1}])"));
        words("a rank out of range", bench::gzip(R"([{"t":"casa","r":1e400}])"));
        words("a broken number in an unknown key", bench::gzip(R"([{"t":"casa","x":-}])"));
        words("an unclosed list", bench::gzip(R"([{"t":"casa"})"));
        // A million levels of nesting under an unknown key must be refused rather than followed
        // down.
        words("deeply nested", bench::gzip("[{\"t\":\"casa\",\"x\":" + QByteArray(1'000'000, '[') +
                                           QByteArray(1'000'000, ']') + "}]"));
        // Rows added here target the examples pack, whose rows carry p, s and d. Each breaks the
        // shape or the type of one field.
        auto examples = [](const char* name, const QByteArray& file) {
            QTest::newRow(name) << u"examples"_s << file;
        };
        examples("examples: not gzip", "A casa");
        examples("examples: an object", bench::gzip(R"({"p":"pt-en","s":"A casa"})"));
        examples("examples: sentence is a number", bench::gzip(R"([{"p":"pt-en","s":1,"d":"x"}])"));
        examples("examples: pair is a list", bench::gzip(R"([{"p":["pt-en"],"s":"A casa","d":"x"}])"));
    }

    // Each row starts from a fresh folder holding only the broken file. The warning is declared
    // before the call, and QTest fails the row if it never arrives. The lookup must come back
    // empty, yet isInstalled must stay true.
    void brokenPacks() {
        QFETCH(QString, id);
        QFETCH(QByteArray, file);
        test::freshAppData();
        test::writeFile(OfflineDict::packPath(id), file);
        OfflineDict dict({u"http://127.0.0.1:9/packs-v1"_s});
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(u"pack"_s));
        if (id == u"pt")
            QVERIFY(QCoro::waitFor(dict.search(u"casa"_s)).isEmpty());
        else
            QVERIFY(QCoro::waitFor(dict.examples(u"casa"_s, u"pt-en"_s)).isEmpty());
        QVERIFY(dict.isInstalled(id));
    }

    // A broken form table is skipped: the Russian word is searched as typed.
    void brokenFormTable_data() {
        // The rows break the form table's compression, its outer shape, or the type of a value.
        QTest::addColumn<QByteArray>("file");
        QTest::newRow("not gzip") << QByteArray("{}");
        QTest::newRow("a list") << bench::gzip(R"(["дома","дом"])");
        QTest::newRow("lemma is a list") << bench::gzip(R"({"дома":["дом"]})");
        QTest::newRow("lemma is a number") << bench::gzip(R"({"дома":5})");
    }

    // Both дом and дома are in the pack, so a first hit of дома shows the typed word was searched
    // without the table. hits.value(0) gives a default hit on an empty result, so the comparison
    // fails rather than crashing.
    void brokenFormTable() {
        QFETCH(QByteArray, file);
        test::freshAppData();
        const QString folder = QFileInfo(OfflineDict::packPath(u"pt"_s)).absolutePath();
        bench::writePack(folder, u"pt"_s, R"([{"t":"дом","e":"house"},{"t":"дома","e":"at home"}])");
        test::writeFile(OfflineDict::packPath(u"ru_forms"_s), file);
        OfflineDict dict({u"http://127.0.0.1:9/packs-v1"_s});
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(u"pack"_s));
        const QList<api::LexHit> hits = QCoro::waitFor(dict.search(u"дома"_s));
        QCOMPARE(hits.value(0).term, u"дома"_s);
    }

    // A pack read once stays in memory: later searches do not need its file.
    void loadedPackStaysInMemory() {
        // Both packs answer once, then their files are deleted. Three more rounds of both lookups
        // must still find one hit each.
        test::freshAppData();
        test::writeFile(OfflineDict::packPath(u"pt"_s), bench::gzip(kGoodWords));
        test::writeFile(OfflineDict::packPath(u"examples"_s),
                        bench::gzip(R"([{"p":"pt-en","s":"A casa é grande","d":"The house is big"}])"));
        OfflineDict dict({u"http://127.0.0.1:9/packs-v1"_s});
        QCOMPARE(QCoro::waitFor(dict.search(u"casa"_s)).size(), 1);
        QCOMPARE(QCoro::waitFor(dict.examples(u"casa"_s, u"pt-en"_s)).size(), 1);
        QFile::remove(OfflineDict::packPath(u"pt"_s));
        QFile::remove(OfflineDict::packPath(u"examples"_s));
        for (int i = 0; i < 3; ++i) {
            QCOMPARE(QCoro::waitFor(dict.search(u"casa"_s)).size(), 1);
            QCOMPARE(QCoro::waitFor(dict.examples(u"casa"_s, u"pt-en"_s)).size(), 1);
        }
    }

    // A pack that was broken is read again on the next search, so a repaired file is used.
    void brokenPackIsReadAgain() {
        // The first search fails on the plain-text file. Once a valid file replaces it, the same
        // OfflineDict finds the word, so a failed read is not kept.
        test::freshAppData();
        test::writeFile(OfflineDict::packPath(u"pt"_s), "broken");
        OfflineDict dict({u"http://127.0.0.1:9/packs-v1"_s});
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(u"pack"_s));
        QVERIFY(QCoro::waitFor(dict.search(u"casa"_s)).isEmpty());
        test::writeFile(OfflineDict::packPath(u"pt"_s), bench::gzip(kGoodWords));
        QCOMPARE(QCoro::waitFor(dict.search(u"casa"_s)).size(), 1);
    }
};

QTEST_GUILESS_MAIN(TestOfflineDictHostile)
#include "tst_offline_dict_hostile.moc"
