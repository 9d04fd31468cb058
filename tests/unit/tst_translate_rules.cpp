/*
 * Each test fills an api::Translation or builds an exception by hand and checks what the helper
 * returns, so no request is ever made.
 */
#include "data/api/api_exception.h"
#include "data/api/records/record_type_error.h"
#include "pages/translate/learn_request.h"
#include "pages/translate/translate_rows.h"

#include <QTest>

using namespace tovira;
using namespace Qt::Literals::StringLiterals;

// The translate page's rules that need no server: which card "Learn this word" makes, what a
// failed add says, and which language a result is spoken in.
class TestTranslateRules : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // When the source language is pt, the term is the source (or the corrected source, if there is
    // one) and trans is the translation. In every other case the term is the translation. The
    // course is pt whenever pt is on either side, and en otherwise, including when there is no
    // direction.
    void newCard_data() {
        QTest::addColumn<QString>("direction");
        QTest::addColumn<QString>("corrected");
        QTest::addColumn<QString>("term");
        QTest::addColumn<QString>("trans");
        QTest::addColumn<QString>("course");
        // Source "S", translation "T".
        QTest::newRow("en->pt") << u"en->pt"_s << QString() << u"T"_s << u"S"_s << u"pt"_s;
        QTest::newRow("pt->en") << u"pt->en"_s << QString() << u"S"_s << u"T"_s << u"pt"_s;
        QTest::newRow("pt->en corrected") << u"pt->en"_s << u"C"_s << u"C"_s << u"T"_s << u"pt"_s;
        QTest::newRow("pt->ru") << u"pt->ru"_s << QString() << u"S"_s << u"T"_s << u"pt"_s;
        QTest::newRow("ru->en") << u"ru->en"_s << QString() << u"T"_s << u"S"_s << u"en"_s;
        QTest::newRow("ru->pt") << u"ru->pt"_s << QString() << u"T"_s << u"S"_s << u"pt"_s;
        QTest::newRow("no direction") << QString() << QString() << u"T"_s << u"S"_s << u"en"_s;
    }
    void newCard() {
        QFETCH(QString, direction);
        QFETCH(QString, corrected);
        api::Translation result;
        result.source = u"S"_s;
        result.translation = u"T"_s;
        result.direction = direction;
        if (!corrected.isEmpty())
            result.correctedSource = corrected;
        const learn::NewCard card = learn::newCard(result);
        QTEST(card.term, "term");
        QTEST(card.trans, "trans");
        QTEST(card.course, "course");
    }

    // A missing pairing and a 403 both ask for pairing. Other API errors show their own message,
    // and other exceptions show their text. A thrown value that is not an exception gets the
    // generic message.
    void failureText() {
        // The helper takes an exception_ptr, so each error is wrapped before it is passed in.
        const auto text = [](auto error) { return learn::failureText(std::make_exception_ptr(error)); };
        QCOMPARE(text(api::ApiException::notPaired()), u"Pair the device first (Settings)"_s);
        QCOMPARE(text(api::ApiException(403, u"Unknown device"_s)), u"Pair the device first (Settings)"_s);
        QCOMPARE(text(api::ApiException::noConnection()), u"No connection"_s);
        QCOMPARE(text(api::ApiException(500, u"Server error"_s)), u"Server error"_s);
        // Not the server's: still told, in the error's own words.
        QCOMPARE(text(api::RecordTypeError(u"id"_s)), u"unexpected JSON type for \"id\""_s);
        QCOMPARE(learn::failureText(std::make_exception_ptr(42)), u"Could not add the word"_s);
    }

    void speechAndMetaLine() {
        // Speech uses the target language when that is en or pt, none when it is ru, and en when
        // there is no direction.
        QCOMPARE(translate_rows::speechCourse(u"en->ru"_s), QString());
        QCOMPARE(translate_rows::speechCourse(u"ru->en"_s), u"en"_s);
        QCOMPARE(translate_rows::speechCourse(u"en->pt"_s), u"pt"_s);
        QCOMPARE(translate_rows::speechCourse(QString()), u"en"_s);

        api::Translation result;
        QCOMPARE(translate_rows::metaLine(result), QString());
        result.literal = u"I want a coffee"_s;
        QCOMPARE(translate_rows::metaLine(result), u"literally: I want a coffee"_s);
        // The register comes before the literal meaning, separated by " · ". With neither set, the
        // line is empty.
        result.register_ = u"formal"_s;
        QCOMPARE(translate_rows::metaLine(result), u"formal · literally: I want a coffee"_s);
    }
};

QTEST_GUILESS_MAIN(TestTranslateRules)
#include "tst_translate_rules.moc"
