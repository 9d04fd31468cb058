/*
 * Checks the offline dictionary's word search and example lookup against a plain reference
 * implementation, over small packs built in the test. installFixtures writes word packs for two
 * courses, an example-sentence pack and, optionally, a forms pack into the app's pack folder. Each
 * data-driven test then opens an OfflineDict and a bench::ReferenceDict on that folder and
 * compares their answers. compareGroups accepts any order inside a tie of (tier, rank), because
 * only the order between groups is defined. Lower-level pieces are also tested directly: the
 * vector text scan against std::string_view::find, the fold of accents and apostrophes, the
 * byte-wise load fold against the text fold, and the plural forms that example lookup uses.
 */
#include "data/offline_dict/fold.h"
#include "data/offline_dict/offline_dict.h"
#include "data/offline_dict/text_search.h"
#include "pack_files.h"
#include "reference_dict.h"
#include "test_env.h"

#include <QCoroTask>
#include <QDir>
#include <QTest>
#include <random>

using namespace tovira;
using namespace Qt::Literals::StringLiterals;

namespace {

// Word rows that reach every tier, both folds of apostrophes and accents, ties, absent and null
// keys, fallback glosses, a repeated key, elements that are not rows and escapes.
QByteArray wordRows() {
    QByteArray rows = R"J([
        {"t":"casa","e":"house","r":5,"p":"n","g":"f","ru":"дом"},
        {"t":"casa de banho","e":"bathroom","r":3},
        {"t":"Casa","e":"home, house","r":5},
        {"t":"casamento","e":"wedding","r":400},
        {"t":"a minha casa","e":"my home","r":20},
        {"t":"em casa","e":"at home"},
        {"t":"não","e":"no, not","r":1},
        {"t":"d’água","e":"of water","r":900},
        {"t":"d'agua","e":"of water (plain)","r":901},
        {"t":"pão","e":"bread","ru":"хлеб","r":50},
        {"t":"ação","e":"action","r":60},
        {"t":"  Ação ","e":"deed"},
        {"t":"arroz","d":"rice"},
        {"t":"lar","e":"","d":"home","pt":"casa"},
        {"t":"İstanbul","e":"Istanbul"},
        {"t":"ДОМ","e":"house (Russian)","r":2},
        {"t":"домашний","e":"domestic"},
        {"t":"mar","e":"sea","ru":"море","r":30},
        {"t":"o mar alto","e":"high sea","r":31},
        {"t":"marido","e":"husband","ru":"муж","r":32},
        {"t":"nulo","p":null,"e":"nothing here","r":null,"ru":null},
        {"t":"dup","t":"dupla","e":"double"},
        42, "text", [1, 2], null, true,
        {"t":"extra","x":{"a":[1,2,{"b":null}]},"e":"with an unknown key"},
        {"t":"aspas \u0022x\u0022","e":"quote\\n and tab\t"},
        {"\u0074":"chave escapada","\u0065":"escaped key"},
        {"t":"p\u00e3o fresco \ud83c\udf5e","e":"fresh bread\/loaf\r\b\f"},
        { "t" :  "espaçado"  ,
          "e" : "spaced out"  , "r" : 8 } ,
        {"t":"fração","e":"fraction","r":7.9},
        {"t":"enorme","e":"huge, enormous","r":-3},
        {"e":"headless gloss, casa"},
        {"t":"Ñandu","e":"rhea","r":1e3}
    )J";
    // More than 25 rows for "ar", with ties of tier and rank.
    for (int i = 0; i < 40; ++i)
        rows += QStringLiteral(R"(, {"t":"arvore %1","e":"tree %1","r":%2})").arg(i).arg(i % 7).toUtf8();
    // More than 25 for "gato" as a later word, one of them with the word twice.
    for (int i = 0; i < 30; ++i)
        rows += QStringLiteral(R"(, {"t":"o gato %1%2","e":"cat","r":%3})")
                    .arg(i)
                    .arg(i == 3 ? u" gato"_s : QString())
                    .arg(i % 4)
                    .toUtf8();
    // The bracket is added only after both loops, so every generated row lands inside the one
    // array.
    return rows + "]";
}

// Example sentences tagged with a language pair, including rows with no sentence or no pair, a
// bare number, curly apostrophes, plurals and accents.
QByteArray exampleRows() {
    // A raw literal for the same reason as in wordRows: the escapes and accents go to the parser
    // unchanged, and the array stays open for the generated rows.
    QByteArray rows = R"J([
        {"p":"pt-en","s":"Comprei pão hoje.","d":"I bought bread today."},
        {"p":"pt-en","s":"Comprei pão hoje","d":"I bought bread today"},
        {"p":"pt-en","s":"Os pães estão quentes","d":"The loaves are warm"},
        {"p":"pt-en","s":"Dois paos e um café","d":"Two breads and a coffee"},
        {"p":"pt-en","s":"Quero pão, por favor","d":"Bread, please"},
        {"p":"pt-ru","s":"O pão é bom","d":"Хлеб хороший"},
        {"p":"pt-en","s":"Vejo o MAR daqui","d":"I see the sea from here"},
        {"p":"pt-en","s":"Os mares do sul","d":"The southern seas"},
        {"p":"pt-en","s":"O jardim tem flores","d":"The garden has flowers"},
        {"p":"pt-en","s":"Jardins bonitos","d":"Pretty gardens"},
        {"p":"pt-en","s":"Uma folha de papel","d":"A sheet of paper"},
        {"p":"pt-en","s":"Os papéis estão na mesa","d":"The papers are on the table"},
        {"p":"pt-en","s":"As casas são caras","d":"Houses are expensive"},
        {"p":"pt-en","s":"A casa é nossa","d":"The house is ours"},
        {"p":"pt-en","s":"Bom dia a todos","d":"Good morning, everyone"},
        {"p":"pt-en","d":"no sentence"},
        {"s":"sem par","d":"no pair"},
        7,
        {"p":"pt-en","s":"O cão d’água","d":"The water dog"}
    )J";
    // More than 33 sentences with "gato", of varied lengths: only the first 33 are considered.
    for (int i = 0; i < 45; ++i)
        rows += QStringLiteral(R"(, {"p":"pt-en","s":"%1 gato %2","d":"cat %2"})")
                    .arg(QString(u'x').repeated(45 - i))
                    .arg(i)
                    .toUtf8();
    // In the generated rows, sentence i starts with 45 − i x's, so each later row is shorter than
    // the one before it.
    return rows + "]";
}

const QByteArray kForms =
    R"({"дома":"Дом","домом":"дом","хлебом":"хлеб","дом":"дом","дубль":"нет","дубль":"муж","\u0434\u043e\u043c\u0430\u043c":"дом"})";

// Installs the fixture packs in the app's pack folder.
QString installFixtures(bool withForms) {
    // Every install starts from test::freshAppData(), so each data row works with the packs
    // written for it alone.
    test::freshAppData();
    // The folder is taken from the pt pack's own path, so every fixture lands in the folder where
    // OfflineDict looks for packs.
    const QString folder = QFileInfo(OfflineDict::packPath(u"pt"_s)).absolutePath();
    bench::writePack(folder, u"pt"_s, wordRows());
    // Both English rows contain "house": one as the whole headword and one at the start of
    // "household". The "English course" row expects 2 hits.
    bench::writePack(folder, u"en"_s, R"([{"t":"house","e":"casa","r":1},{"t":"household","e":"agregado"}])");
    bench::writePack(folder, u"examples"_s, exampleRows());
    // The forms pack is optional so that the same search rows can run both with and without it;
    // search_data lowers the minimum for the rows that depend on it.
    if (withForms)
        bench::writePack(folder, u"ru_forms"_s, kForms);
    return folder;
}

// Our hits must follow the reference's order of (tier, rank), each hit from the reference's rows
// of that tier and rank: ties have no defined order, and the 25th place may cut a tie.
void compareGroups(const QList<api::LexHit>& ours, const QList<bench::ReferenceDict::Match>& reference) {
    // Our count must equal the reference's, cut at kMaxHits. For example, the 40 "arvore" rows
    // give min(kMaxHits, 40).
    QCOMPARE(ours.size(), std::min<qsizetype>(OfflineDict::kMaxHits, reference.size()));
    // This marks the reference entries already matched, so two equal hits of ours cannot both
    // claim the same reference entry.
    QList<bool> used(reference.size(), false);
    for (qsizetype i = 0; i < ours.size(); ++i) {
        // The key comes from the reference's i-th entry, not from ours. Our i-th hit must
        // therefore belong to the group that the reference has at place i, which enforces the
        // order between groups but allows any order inside a group.
        const auto key = std::pair(reference[i].tier, reference[i].rank);
        bool found = false;
        // The scan covers the whole reference, beyond kMaxHits. When the cut falls inside a tie,
        // our last hit may be any member of that tie.
        for (qsizetype j = 0; j < reference.size() && !found; ++j) {
            if (!used[j] && std::pair(reference[j].tier, reference[j].rank) == key &&
                reference[j].hit == ours[i])
                used[j] = found = true;
        }
        // The message names our hit and the (tier, rank) it was expected to share.
        QVERIFY2(found, qPrintable(u"hit %1 (%2) is not among the reference's tier %3 rank %4"_s.arg(i)
                                       .arg(ours[i].term)
                                       .arg(key.first)
                                       .arg(key.second)));
    }
}

} // namespace

// Each slot builds its own fixtures, so the test functions do not depend on one another's order.
class TestOfflineDictSearch : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // The vector scan against the plain find, on texts of spaces and two letters where matches
    // overlap, start or end at a block's edge, and fall in the tail the blocks leave.
    void findText_agreesWithPlainFind() {
        // A fixed seed makes any failure repeat exactly.
        std::mt19937 random(11);
        // With only two letters and a space, repeats and overlaps are common. For example, "aa"
        // occurs in "aaa" at both 0 and 1.
        const char alphabet[] = {'a', 'b', ' '};
        auto text = [&](std::size_t length) {
            std::string out;
            for (std::size_t i = 0; i < length; ++i)
                out += alphabet[random() % 3];
            return out;
        };
        for (int round = 0; round < 400; ++round) {
            // Lengths 0 to 119 cover an empty haystack, haystacks shorter than the needle, and
            // lengths that end part-way through a block.
            const std::string haystack = text(random() % 120);
            for (std::size_t m = 1; m <= 6; ++m) {
                const std::string needle = text(m);
                // from goes one past the end, where find returns npos; findText must return that
                // same npos there as well.
                for (std::size_t from = 0; from <= haystack.size() + 1; ++from) {
                    const std::size_t want = std::string_view(haystack).find(needle, from);
                    const std::size_t got = offline::findText(haystack, from, needle);
                    QVERIFY2(got == want, qPrintable(u"\"%1\" in \"%2\" from %3: %4, not %5"_s
                                                         .arg(QString::fromStdString(needle),
                                                              QString::fromStdString(haystack))
                                                         .arg(from)
                                                         .arg(qlonglong(got))
                                                         .arg(qlonglong(want))));
                }
            }
        }
    }

    // Each case runs once with the forms pack and once without it, under a name with " (no forms)"
    // added.
    void search_data() {
        QTest::addColumn<QString>("query");
        QTest::addColumn<QString>("course");
        QTest::addColumn<bool>("withForms");
        QTest::addColumn<int>("minimumHits");
        // Each entry gives a name, a query, a course and the least number of hits expected. Which
        // hits are correct comes from the reference, not from this table.
        const QList<std::tuple<const char*, QString, QString, int>> rows{
            {"one letter", u"a"_s, u"pt"_s, 0},
            {"whole headword and its phrases", u"casa"_s, u"pt"_s, 5},
            {"upper case", u"CASA"_s, u"pt"_s, 5},
            {"padded", u"  casa  "_s, u"pt"_s, 5},
            {"gloss", u"house"_s, u"pt"_s, 3},
            {"gloss after a comma", u"not"_s, u"pt"_s, 1},
            {"accent dropped", u"Nao"_s, u"pt"_s, 1},
            {"accent kept", u"não"_s, u"pt"_s, 1},
            {"typed apostrophe", u"d'água"_s, u"pt"_s, 2},
            {"curly apostrophe", u"d’agua"_s, u"pt"_s, 2},
            {"no apostrophe", u"dagua"_s, u"pt"_s, 2},
            {"cedilla and tilde", u"Ação"_s, u"pt"_s, 2},
            {"fallback gloss", u"arroz"_s, u"pt"_s, 1},
            {"fallback gloss is not searched", u"rice"_s, u"pt"_s, 0},
            {"dotted capital I", u"istanbul"_s, u"pt"_s, 0},
            {"dotted capital I typed", u"İstanbul"_s, u"pt"_s, 1},
            {"Cyrillic gloss", u"хлеб"_s, u"pt"_s, 1},
            {"Cyrillic inflected form", u"хлебом"_s, u"pt"_s, 0},
            {"Cyrillic headword", u"Дома"_s, u"pt"_s, 1},
            {"Cyrillic form to the same word", u"домом"_s, u"pt"_s, 1},
            {"repeated form key", u"дубль"_s, u"pt"_s, 0},
            {"middle word", u"mar"_s, u"pt"_s, 3},
            {"more than 25", u"ar"_s, u"pt"_s, 25},
            {"tied ranks", u"arvore"_s, u"pt"_s, 25},
            {"more than 25 as a later word", u"gato"_s, u"pt"_s, 25},
            {"more than 25 in the gloss", u"cat"_s, u"pt"_s, 25},
            {"inside a word", u"ment"_s, u"pt"_s, 1},
            {"across two rows", u"banhowed"_s, u"pt"_s, 0},
            {"across headword and gloss", u"casahouse"_s, u"pt"_s, 0},
            {"nothing", u"xyzzy"_s, u"pt"_s, 0},
            {"empty", u""_s, u"pt"_s, 0},
            {"repeated key", u"dupla"_s, u"pt"_s, 1},
            {"quote escape", u"aspas \"x\""_s, u"pt"_s, 1},
            {"escaped keys", u"chave"_s, u"pt"_s, 1},
            {"unicode and other escapes", u"pao fresco"_s, u"pt"_s, 1},
            {"spaces around every token", u"espacado"_s, u"pt"_s, 1},
            {"escaped form key", u"домам"_s, u"pt"_s, 1},
            {"fractional and negative ranks", u"fra"_s, u"pt"_s, 1},
            {"n with tilde", u"nandu"_s, u"pt"_s, 1},
            {"English course", u"house"_s, u"en"_s, 2},
            {"course not installed", u"casa"_s, u"fr"_s, 0},
        };
        // The outer loop doubles the table, so every query is checked both with and without the
        // ru_forms pack.
        for (const bool withForms : {true, false})
            for (const auto& [name, query, course, minimum] : rows)
                QTest::addRow("%s%s", name, withForms ? "" : " (no forms)")
                    << query << course << withForms << (withForms || !query.contains(u"ом") ? minimum : 0);
    }

    // Ours and the plain implementation give the same hits in the same (tier, rank) order.
    void search() {
        QFETCH(QString, query);
        QFETCH(QString, course);
        QFETCH(bool, withForms);
        QFETCH(int, minimumHits);
        // The packs must be on disk before either dictionary is built over the folder.
        const QString folder = installFixtures(withForms);
        OfflineDict dict({u"http://127.0.0.1:9/packs-v1"_s});
        bench::ReferenceDict reference(folder);
        // QCoro::waitFor runs the search coroutine to its end on this thread before the
        // comparison.
        const QList<api::LexHit> ours = QCoro::waitFor(dict.search(query, course));
        // Both sides receive the raw query, padding and case included, so each does its own
        // folding.
        compareGroups(ours, reference.searchAll(query, course));
        // The minimum stops the test from passing when the two sides agree on returning too
        // little.
        QVERIFY2(ours.size() >= minimumHits, qPrintable(QString::number(ours.size())));
    }

    // The examples the word pack's behaviour promises: whole words only, plural forms, the 33 limit.
    void examples_data() {
        QTest::addColumn<QString>("word");
        QTest::addColumn<QString>("pair");
        QTest::addColumn<QStringList>("sentences");
        // Each expected list runs from the shortest sentence to the longest. Here that is 16, 17,
        // 19 and then 21 characters.
        QTest::newRow("pão and its plurals")
            << u"pão"_s << u"pt-en"_s
            << QStringList{u"Comprei pão hoje"_s, u"Comprei pão hoje."_s, u"Dois paos e um café"_s,
                           u"Os pães estão quentes"_s};
        // The pair limits the pool, so only the one pt-ru sentence is returned, even though the
        // query has no accent.
        QTest::newRow("other pair") << u"pao"_s << u"pt-ru"_s << QStringList{u"O pão é bom"_s};
        QTest::newRow("mar") << u"Mar"_s << u"pt-en"_s
                             << QStringList{u"Os mares do sul"_s, u"Vejo o MAR daqui"_s};
        QTest::newRow("jardim") << u"jardim"_s << u"pt-en"_s
                                << QStringList{u"Jardins bonitos"_s, u"O jardim tem flores"_s};
        QTest::newRow("papel") << u"papel"_s << u"pt-en"_s
                               << QStringList{u"Uma folha de papel"_s, u"Os papéis estão na mesa"_s};
        // The plural query also reaches the singular: "casas" has "casa" among its forms in
        // pluralForms_data.
        QTest::newRow("casas finds the singular")
            << u"casas"_s << u"pt-en"_s << QStringList{u"A casa é nossa"_s, u"As casas são caras"_s};
        QTest::newRow("two words") << u"bom dia"_s << u"pt-en"_s << QStringList{u"Bom dia a todos"_s};
        QTest::newRow("apostrophe") << u"d'água"_s << u"pt-en"_s << QStringList{u"O cão d’água"_s};
        // Of the first 33 generated rows (i = 0 to 32), i = 32 is the shortest, with 13 x's, so it
        // leads. Rows 33 to 44 are shorter still but do not appear, because only the first 33 are
        // considered.
        QTest::newRow("first 33 only, shortest first")
            << u"gato"_s << u"pt-en"_s
            << QStringList{u"xxxxxxxxxxxxx gato 32"_s, u"xxxxxxxxxxxxxx gato 31"_s,
                           u"xxxxxxxxxxxxxxx gato 30"_s, u"xxxxxxxxxxxxxxxx gato 29"_s};
        // A one-letter word yields no examples, even though "a" occurs in many sentences.
        QTest::newRow("one letter") << u"a"_s << u"pt-en"_s << QStringList{};
        QTest::newRow("unknown pair") << u"pao"_s << u"pt-fr"_s << QStringList{};
        // An empty pair matches the row that has no "p" key at all.
        QTest::newRow("empty pair") << u"sem"_s << u""_s << QStringList{u"sem par"_s};
    }

    void examples() {
        QFETCH(QString, word);
        QFETCH(QString, pair);
        QFETCH(QStringList, sentences);
        const QString folder = installFixtures(true);
        OfflineDict dict({u"http://127.0.0.1:9/packs-v1"_s});
        bench::ReferenceDict reference(folder);
        const QList<api::ExamplePair> ours = QCoro::waitFor(dict.examples(word, pair));
        // Our list must equal the reference's exactly, in order. The fixed list then pins what
        // both of them return.
        QCOMPARE(ours, reference.examples(word, pair));
        QStringList found;
        for (const api::ExamplePair& example : ours)
            found << example.src;
        QCOMPARE(found, sentences);
    }

    void pluralForms_data() {
        QTest::addColumn<QString>("word");
        QTest::addColumn<QStringList>("forms");
        // The list starts with the word itself, followed by its plural candidates, all without
        // accents.
        QTest::newRow("pão") << u"pao"_s << QStringList{u"pao"_s, u"poes"_s, u"paes"_s, u"paos"_s};
        QTest::newRow("mar") << u"mar"_s << QStringList{u"mar"_s, u"mares"_s};
        QTest::newRow("jardim") << u"jardim"_s << QStringList{u"jardim"_s, u"jardins"_s};
        QTest::newRow("papel") << u"papel"_s << QStringList{u"papel"_s, u"papeis"_s};
        // "casas" also yields "casa", which is how a plural query reaches singular sentences.
        QTest::newRow("casas") << u"casas"_s << QStringList{u"casas"_s, u"casases"_s, u"casa"_s};
        QTest::newRow("luz") << u"luz"_s << QStringList{u"luz"_s, u"luzes"_s};
        QTest::newRow("gato") << u"gato"_s << QStringList{u"gato"_s, u"gatos"_s};
    }

    // forms is called without opening any pack.
    void pluralForms() {
        QFETCH(QString, word);
        QFETCH(QStringList, forms);
        QCOMPARE(offline::ExamplePack::forms(word), forms);
    }

    void fold_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("folded");
        QTest::newRow("tilde") << u"Não"_s << u"nao"_s;
        QTest::newRow("curly apostrophe") << u"d’água"_s << u"dagua"_s;
        QTest::newRow("trailing space") << u"Ação "_s << u"acao"_s;
        // Each of the twenty accented capitals folds to its plain lower-case letter.
        QTest::newRow("all twenty") << u"ÁÀÂÃÄ ÉÊÈË ÍÌ ÓÔÕÒ ÚÙÜ Ç Ñ"_s << u"aaaaa eeee ii oooo uuu c n"_s;
        // Letters outside that set keep their marks and are only lowered; for example, Ж becomes ж
        // and ё is kept.
        QTest::newRow("kept letters") << u"îïû Жёлтый"_s << u"îïû жёлтый"_s;
        // Apostrophes, grave and acute marks and a combining acute are all removed, so the five
        // letters join.
        QTest::newRow("marks dropped") << u"a'b`c´d\u0301e"_s << u"abcde"_s;
        // A non-breaking space and an em space are trimmed at both ends, just as an ordinary space
        // is.
        QTest::newRow("non-breaking space trimmed") << u"\u00A0casa\u2003"_s << u"casa"_s;
    }

    void fold() {
        QFETCH(QString, text);
        QFETCH(QString, folded);
        // fold is called as a static function; no dictionary or pack is involved.
        QCOMPARE(OfflineDict::fold(text), folded);
    }

    // Rows smaller than the room first reserved for them: the rows move while they are being
    // folded, and every one is still found as the plain implementation finds it.
    void packOfTinyRows() {
        test::freshAppData();
        const QString folder = QFileInfo(OfflineDict::packPath(u"pt"_s)).absolutePath();
        // 5000 rows of the form {"t":"wN"}, each only a few bytes long and with no gloss.
        QByteArray rows = "[";
        for (int i = 0; i < 5000; ++i)
            rows += (i > 0 ? ",{\"t\":\"w" : "{\"t\":\"w") + QByteArray::number(i) + "\"}";
        bench::writePack(folder, u"pt"_s, rows + "]");
        OfflineDict dict({u"http://127.0.0.1:9/packs-v1"_s});
        bench::ReferenceDict reference(folder);
        // "w4" matches w4, w40–w49, w400–w499 and w4000–w4999, far more than kMaxHits. "w4999"
        // occurs in only one row.
        for (const QString& query : {u"w4"_s, u"w4999"_s, u"w1000"_s, u"w0"_s})
            compareGroups(QCoro::waitFor(dict.search(query, u"pt"_s)), reference.searchAll(query, u"pt"_s));
        // The exact headword must come first among the hits.
        QCOMPARE(QCoro::waitFor(dict.search(u"w4999"_s, u"pt"_s)).value(0).term, u"w4999"_s);
    }

    // The byte-wise fold used at load time agrees with the text fold for every character of the
    // Basic Multilingual Plane, alone (so trimming counts) and between letters.
    void loadFoldMatchesTextFold() {
        // Every code point of the Basic Multilingual Plane from U+0001 is tried, both alone and
        // inside a word.
        for (char32_t c = 1; c < 0x10000; ++c) {
            // Surrogate halves are skipped because they cannot be encoded on their own.
            if (c >= 0xD800 && c < 0xE000)
                continue;
            // Alone, a character that folds to a space must vanish entirely. Between "A" and "b",
            // it must fold the same way inside text.
            for (const QString& text : {QString(QChar(char16_t(c))), u"A"_s + QChar(char16_t(c)) + u"b"_s}) {
                const QByteArray utf8 = text.toUtf8();
                std::string out;
                // The untrimmed byte fold, followed by trimTail(out, 0), must give the same bytes
                // as the text fold.
                offline::appendFoldedUntrimmed(std::string_view(utf8.constData(), std::size_t(utf8.size())),
                                               out);
                offline::trimTail(out, 0);
                if (QByteArray::fromStdString(out) != OfflineDict::fold(text).toUtf8())
                    QFAIL(qPrintable(u"U+%1 folds differently"_s.arg(quint32(c), 4, 16, QChar(u'0'))));
            }
        }
    }
};

QTEST_GUILESS_MAIN(TestOfflineDictSearch)
#include "tst_offline_dict_search.moc"
