/*
 * Tests how the reader body finds and paints words. markWords splits the analysed text into runs,
 * keeping punctuation attached to a run. It links each run to the index of the analysed word whose
 * surface matches it regardless of case. paintBody sets each span's format from its word's status
 * and gives one span the highlight background, and moveHighlight moves that background to another
 * span. shown prints spans as "text@index", and formatAt reads the format that paintBody left on a
 * character.
 */
#include "pages/reader/reader_body.h"

#include <QTest>
#include <QTextCursor>
#include <QTextDocument>

using namespace tovira;
using namespace Qt::Literals::StringLiterals;

namespace {

api::ReadWord word(const QString& surface, const QString& status) {
    // The lemma is the lower-cased surface and the gloss is fixed, so only the surface and status
    // vary from case to case.
    return {.surface = surface, .lemma = surface.toLower(), .gloss = u"g"_s, .status = status};
}

// The spans as "text@word", so a case reads as what a learner would see marked.
QStringList shown(const api::ReadResult& result, const QList<reader::MarkedSpan>& spans) {
    QStringList out;
    for (const reader::MarkedSpan& span : spans)
        out.append(result.text.mid(span.start, span.length) + u'@' + QString::number(span.word));
    return out;
}

QTextCharFormat formatAt(QTextDocument& document, int position) {
    QTextCursor cursor(&document);
    // QTextCursor::charFormat gives the format of the character before the cursor, so the cursor
    // is set one place after the character being read.
    cursor.setPosition(position + 1);
    return cursor.charFormat();
}

} // namespace

// Which runs of an analysed text are its words, and how the body marks them.
class TestReadBody : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void marksWords_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QList<api::ReadWord>>("words");
        QTest::addColumn<QStringList>("marked");
        QTest::newRow("any case, punctuation kept in the span")
            << u"casa CASA, «Casa»."_s << QList{word(u"Casa"_s, u"new"_s)}
            << QStringList{u"casa@0"_s, u"CASA,@0"_s, u"«Casa».@0"_s};
        QTest::newRow("the later of two surfaces equal but for case wins")
            << u"gato Gato"_s << QList{word(u"gato"_s, u"new"_s), word(u"GATO"_s, u"known"_s)}
            << QStringList{u"gato@1"_s, u"Gato@1"_s};
        QTest::newRow("words not analysed stay plain")
            << u"o cão e o gato"_s << QList{word(u"gato"_s, u"new"_s)} << QStringList{u"gato@0"_s};
        QTest::newRow("apostrophe and hyphen belong to the word")
            << u"d'água diz-se"_s << QList{word(u"d'água"_s, u"new"_s), word(u"diz-se"_s, u"new"_s)}
            << QStringList{u"d'água@0"_s, u"diz-se@1"_s};
        QTest::newRow("a typographic apostrophe is punctuation")
            << u"d’água"_s << QList{word(u"dágua"_s, u"new"_s)} << QStringList{u"d’água@0"_s};
        QTest::newRow("combining accents are letters")
            << u"cafe\u0301"_s << QList{word(u"cafe\u0301"_s, u"new"_s)} << QStringList{u"cafe\u0301@0"_s};
        QTest::newRow("line breaks and wide spaces separate runs")
            << u"um\n\ngato\u00a0dois"_s << QList{word(u"gato"_s, u"new"_s)} << QStringList{u"gato@0"_s};
        QTest::newRow("numbers and signs are never words")
            << u"12 — !"_s << QList{word(u""_s, u"new"_s)} << QStringList{};
    }
    void marksWords() {
        QFETCH(QString, text);
        QFETCH(QList<api::ReadWord>, words);
        QFETCH(QStringList, marked);
        const api::ReadResult result{.text = text, .words = words};
        QCOMPARE(shown(result, reader::markWords(result)), marked);
    }

    void paintsEachStatus() {
        const api::ReadResult result{.text = u"Novo, velho sabido fora"_s,
                                     .words = {word(u"novo"_s, u"new"_s), word(u"velho"_s, u"in_deck"_s),
                                               word(u"sabido"_s, u"known"_s)}};
        // Read from the checks below: black is the text colour, gray the known colour, red the
        // underline for new words, yellow the underline for in_deck words, and cyan the highlight
        // background.
        const reader::BodyColours colours{Qt::black, Qt::gray, Qt::red, Qt::yellow, Qt::cyan};
        const QList<reader::MarkedSpan> spans = reader::markWords(result);
        QTextDocument document;
        // The 1 selects spans[1], "velho", as the highlighted span.
        reader::paintBody(document, result, spans, 1, colours);
        // Painting changes only the formats, never the text.
        QCOMPARE(document.toPlainText(), result.text);

        const QTextCharFormat fresh = formatAt(document, 0);
        QVERIFY(fresh.fontUnderline());
        QCOMPARE(fresh.underlineColor(), QColor(Qt::red));
        QCOMPARE(fresh.foreground().color(), QColor(Qt::black));
        // Position 4 is the comma of "Novo,", which is inside the span and so is underlined too.
        QCOMPARE(formatAt(document, 4).underlineColor(), QColor(Qt::red)); // the comma goes with it
        const QTextCharFormat inDeck = formatAt(document, 6);
        QCOMPARE(inDeck.underlineColor(), QColor(Qt::yellow));
        QCOMPARE(inDeck.background().color(), QColor(Qt::cyan)); // the keyboard's word
        const QTextCharFormat known = formatAt(document, 12);
        QVERIFY(!known.fontUnderline());
        QCOMPARE(known.foreground().color(), QColor(Qt::gray));
        // "fora" is not among the analysed words, so it stays in the plain text colour.
        const QTextCharFormat plain = formatAt(document, 19);
        QVERIFY(!plain.fontUnderline());
        QCOMPARE(plain.foreground().color(), QColor(Qt::black));

        // Moving the highlight repaints the two words only.
        reader::moveHighlight(document, result, spans, 1, 2, colours);
        QVERIFY(!formatAt(document, 6).hasProperty(QTextFormat::BackgroundBrush));
        QCOMPARE(formatAt(document, 6).underlineColor(), QColor(Qt::yellow));
        QCOMPARE(formatAt(document, 12).background().color(), QColor(Qt::cyan));
        QVERIFY(!formatAt(document, 0).hasProperty(QTextFormat::BackgroundBrush));
    }
};

// Unlike the other files, this one uses a full application object rather than a guiless one.
QTEST_MAIN(TestReadBody)
#include "tst_read_body.moc"
