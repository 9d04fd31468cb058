/*
 * Integration tests for the verb page controller, run against a reference server process that the
 * test case starts once in a temporary directory. `initTestCase` points the shared `ApiClient`
 * instance at that server, and every test builds a `VerbDetailPage` from a parsed `Conjugation` or
 * from just a verb and gloss. Each test then reads back the page's grouped tenses, pronoun rows,
 * names, participle line or dictionary card. The UI language lives in the global settings
 * notifier, so tests that change it rely on `cleanup` to put English back. The anonymous-namespace
 * helpers flatten the page's nested `QVariant` maps into strings so a whole group compares in one
 * `QCOMPARE`.
 */
#include "data/api/api_client.h"
#include "data/ordered_json.h"
#include "data/store/settings.h"
#include "pages/verbs/verb_detail_page.h"
#include "support/server_process.h"
#include "test_env.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace tovira;

namespace {

void useUi(const QString& ui) {
    // Publishes a default `Settings` with only the seventh `copyWith` argument set to the UI
    // language, so a page constructed afterwards picks it up. Each test calls this before building
    // its page.
    settingsNotifier().set(Settings{}.copyWith({}, {}, {}, {}, {}, {}, ui));
}

api::Conjugation conjugation(const char* json) {
    // The result of `tryParse` is dereferenced without a check, so every fixture handed in must be
    // one it accepts. The second argument is "pôr" for every fixture, whatever verb the JSON
    // names.
    return *api::Conjugation::tryParse(OrderedJson::parse(json), QStringLiteral("pôr"));
}

// "label: key key; label: key" for the shown group, to compare a whole page at once.
QString outline(const VerbDetailPage& page) {
    QStringList subGroups;
    // Each sub-group map carries a "label" and a "tenses" list, and each tense map carries a
    // "key". For example, an Indicative group holding only pps becomes "Indicative: pps".
    for (const QVariant& subGroup : page.subGroups()) {
        QStringList keys;
        for (const QVariant& tense : subGroup.toMap().value("tenses").toList())
            keys.append(tense.toMap().value("key").toString());
        subGroups.append(subGroup.toMap().value("label").toString() + ": " + keys.join(' '));
    }
    // With no sub-groups this yields the empty string, which the data rows use for a group that
    // keeps no tense.
    return subGroups.join("; ");
}

QVariantMap firstTense(const VerbDetailPage& page) {
    // Every `value(0)` falls back to a default `QVariant` on an empty list, so a page with nothing
    // shown gives an empty map rather than a crash.
    return page.subGroups().value(0).toMap().value("tenses").toList().value(0).toMap();
}

} // namespace

// The verb page's controller: which tenses it keeps and how it names them, and what the
// dictionary look-up adds, against the reference server.
class TestVerbDetail : public QObject {
    Q_OBJECT
    QTemporaryDir m_data;
    // Started once in `initTestCase` and shared by every test. `lookUpFailure_endsLoading` points
    // the client away from it and restores it.
    ServerProcess m_reference;

private Q_SLOTS:
    void initTestCase() {
        // App data is reset before the server starts, so settings and caches from earlier runs
        // cannot change what the pages show.
        test::freshAppData();
        QVERIFY(m_reference.start(m_data.path()));
        api::ApiClient::instance().setBaseUrl(m_reference.baseUrl());
    }

    // Runs after every test, so a row that switched to ru or pt does not leak its language into
    // the next test.
    void cleanup() { useUi("en"); }

    // Each row gives a conj object and the expected outline of the Past, Present and Future
    // groups. In the third row, futuro comes before futuro_prox in the JSON but is expected after
    // it: output follows the page's own table, not input order. futuro_conj and imperfeito_conj
    // are empty lists, so no Subjunctive sub-group appears. imperativo is kept even though its
    // first entry is an empty string.
    void keptTenses_data() {
        QTest::addColumn<QByteArray>("conj");
        QTest::addColumn<QString>("past");
        QTest::addColumn<QString>("present");
        QTest::addColumn<QString>("future");
        QTest::newRow("present and simple past only")
            << QByteArray(R"({"presente": ["ponho"], "pps": ["pus"]})") << "Indicative: pps"
            << "Indicative: presente"
            << "";
        QTest::newRow("ppc and conjuntivo never shown")
            << QByteArray(R"({"ppc": ["tenho posto"], "conjuntivo": ["ponha"], "presente_conj": ["ponha"]})")
            << ""
            << "Subjunctive: presente_conj"
            << "";
        QTest::newRow("empty lists are dropped, table order kept")
            << QByteArray(R"({"futuro": ["porei"], "futuro_conj": [], "futuro_prox": ["vou pôr"],
                             "imperativo": ["", "põe"], "condicional": ["poria"], "imperfeito_conj": []})")
            << ""
            << "Other: condicional imperativo"
            << "Indicative: futuro_prox futuro";
        QTest::newRow("every group full")
            << QByteArray(
                   R"({"pps":["a"],"imperfeito":["a"],"mais_que_perfeito":["a"],"imperfeito_conj":["a"],
                             "presente":["a"],"presente_conj":["a"],"condicional":["a"],"imperativo":["a"],
                             "futuro_prox":["a"],"futuro":["a"],"futuro_conj":["a"]})")
            << "Indicative: pps imperfeito mais_que_perfeito; Subjunctive: imperfeito_conj"
            << "Indicative: presente; Subjunctive: presente_conj; Other: condicional imperativo"
            << "Indicative: futuro_prox futuro; Subjunctive: futuro_conj";
    }

    void keptTenses() {
        QFETCH(QByteArray, conj);
        QFETCH(QString, past);
        QFETCH(QString, present);
        QFETCH(QString, future);
        // Wraps the row's conj object in a full conjugation document with a verb field before
        // parsing.
        VerbDetailPage page(conjugation(("{\"verb\": \"pôr\", \"conj\": " + conj + "}").constData()));
        // A new page opens on the Present group.
        QCOMPARE(page.group(), "Present");
        QCOMPARE(outline(page), present);
        page.stepGroup(-1);
        QCOMPARE(page.group(), "Past");
        QCOMPARE(outline(page), past);
        // Stepping back from Past again leaves it on Past: stepping stops at the first group
        // instead of wrapping.
        page.stepGroup(-1);
        QCOMPARE(page.group(), "Past");
        page.setGroup("Future");
        QCOMPARE(outline(page), future);
        // An unknown group name is ignored and the current group stays Future.
        page.setGroup("Someday");
        QCOMPARE(page.group(), "Future");
    }

    // Seven forms go in. The first five get the pronouns eu, tu, ele/ela, nós and eles/elas. The
    // sixth and seventh get an empty pronoun, so their joined text starts with a space.
    void formRows() {
        VerbDetailPage page(conjugation(R"({"verb": "pôr", "conj": {
            "presente": ["ponho", "pões", "põe", "pomos", "põem", "pondes", "ponde"]}})"));
        const QVariantList rows = firstTense(page).value("rows").toList();
        QStringList shown;
        for (const QVariant& row : rows)
            shown.append(
                (row.toMap().value("pronoun").toString() + " " + row.toMap().value("form").toString()));
        QCOMPARE(shown, QStringList({"eu ponho", "tu pões", "ele/ela põe", "nós pomos", "eles/elas põem",
                                     " pondes", " ponde"}));
    }

    // Per UI language: en gives an English label and English description. ru gives a Russian
    // label, a Russian description, and appends " · " and the Russian name to the Portuguese
    // title. pt gives a Portuguese label, keeps the title alone and falls back to the English
    // description.
    void names_data() {
        QTest::addColumn<QString>("ui");
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("description");
        QTest::newRow("en") << "en"
                            << "Indicative"
                            << "Presente do Indicativo (PI)"
                            << "now, and general truths: agora, hoje";
        QTest::newRow("ru") << "ru"
                            << "Изъявительное"
                            << "Presente do Indicativo (PI) · настоящее"
                            << "сейчас и общие истины: agora, hoje";
        QTest::newRow("pt keeps the Portuguese name alone") << "pt"
                                                            << "Indicativo"
                                                            << "Presente do Indicativo (PI)"
                                                            << "now, and general truths: agora, hoje";
    }

    void names() {
        QFETCH(QString, ui);
        QFETCH(QString, label);
        QFETCH(QString, title);
        QFETCH(QString, description);
        useUi(ui);
        VerbDetailPage page(conjugation(R"({"verb": "pôr", "conj": {"presente": ["ponho"]}})"));
        // The label belongs to the sub-group; title and description come from its first tense.
        QCOMPARE(page.subGroups().value(0).toMap().value("label").toString(), label);
        QCOMPARE(firstTense(page).value("title").toString(), title);
        QCOMPARE(firstTense(page).value("description").toString(), description);
    }

    // A missing participle or gerund leaves its slot empty but keeps the words and the separator.
    // That is why the expected lines contain a double space or end with a space.
    void participleLine_data() {
        QTest::addColumn<QByteArray>("conj");
        QTest::addColumn<QString>("line");
        QTest::newRow("both") << QByteArray(R"({"participio": "posto", "gerundio": "pondo"})")
                              << "particípio posto · gerúndio pondo";
        QTest::newRow("no participle")
            << QByteArray(R"({"gerundio": "pondo"})") << "particípio  · gerúndio pondo";
        QTest::newRow("neither") << QByteArray("{}") << "particípio  · gerúndio ";
    }

    void participleLine() {
        QFETCH(QByteArray, conj);
        QFETCH(QString, line);
        // These fixtures have no verb field; only conj is needed for the participle line.
        VerbDetailPage page(conjugation(("{\"conj\": " + conj + "}").constData()));
        QCOMPARE(page.participleLine(), line);
    }

    // Meaning follows the gloss in English and comes from the card in Russian. The placeholder
    // ends empty only for the falar rows and "—" for ser and for a verb with no card. Collocations
    // appear only for falar, and example text is empty when there is no card.
    void dictionaryLookUp_data() {
        QTest::addColumn<QString>("ui");
        QTest::addColumn<QString>("verb");
        QTest::addColumn<QString>("gloss");
        QTest::addColumn<QString>("meaning");
        QTest::addColumn<QString>("example");
        QTest::addColumn<QString>("placeholder");
        QTest::addColumn<QStringList>("collocations");
        QTest::newRow("card with an article") << "en"
                                              << "falar"
                                              << "to speak"
                                              << "to speak"
                                              << "Falo português."
                                              << "" << QStringList{"falar com"};
        QTest::newRow("russian meaning from the card") << "ru"
                                                       << "falar"
                                                       << "to speak"
                                                       << "говорить"
                                                       << "Falo português."
                                                       << "" << QStringList{"falar com"};
        QTest::newRow("card without an article") << "en"
                                                 << "ser"
                                                 << "to be"
                                                 << "to be"
                                                 << "Sou de Lisboa."
                                                 << "—" << QStringList{};
        QTest::newRow("no card") << "en"
                                 << "abrandar"
                                 << "to slow down"
                                 << "to slow down"
                                 << ""
                                 << "—" << QStringList{};
    }

    void dictionaryLookUp() {
        QFETCH(QString, ui);
        QFETCH(QString, verb);
        QFETCH(QString, gloss);
        QFETCH(QString, meaning);
        QFETCH(QString, example);
        QFETCH(QString, placeholder);
        QFETCH(QStringList, collocations);
        useUi(ui);
        // Built from just a verb and gloss, the page starts the dictionary look-up itself. The spy
        // can be attached after construction because the answer only arrives once the event loop
        // runs.
        VerbDetailPage page(api::Conjugation{.verb = verb, .gloss = gloss});
        QSignalSpy lookedUp(&page, &VerbDetailPage::cardLookedUp);
        // Until the answer arrives, the placeholder is the loading text in the current UI
        // language.
        QCOMPARE(page.examplesPlaceholder(), ui == "ru" ? "Загрузка…" : "Loading…");
        // Spins the event loop until exactly one look-up result has been signalled, or the default
        // timeout passes.
        QTRY_COMPARE(lookedUp.count(), 1);
        QCOMPARE(page.meaning(), meaning);
        QCOMPARE(page.exampleText(), example);
        QCOMPARE(page.examplesPlaceholder(), placeholder);
        QStringList shown;
        for (const QVariant& c : page.collocations())
            shown.append(c.toMap().value("t").toString());
        QCOMPARE(shown, collocations);
    }

    void lookUpFailure_endsLoading() {
        // Points the client at a local port expected to give no answer, so the card look-up fails.
        api::ApiClient::instance().setBaseUrl("http://127.0.0.1:9");
        VerbDetailPage page(api::Conjugation{.verb = "falar", .gloss = "to speak"});
        QSignalSpy lookedUp(&page, &VerbDetailPage::cardLookedUp);
        // A failed look-up still emits `cardLookedUp` once. The base URL is put back before the
        // checks, so a failing `QCOMPARE` below does not leave later tests on the dead address.
        QTRY_COMPARE(lookedUp.count(), 1);
        api::ApiClient::instance().setBaseUrl(m_reference.baseUrl());
        // After a failure the loading text is replaced by "—" and the meaning falls back to the
        // gloss.
        QCOMPARE(page.examplesPlaceholder(), "—");
        QCOMPARE(page.meaning(), "to speak");
    }

    // The section index starts at 0. Jumping to 7 is out of range and leaves it at 2.
    void jumpHighlightsTheSection() {
        VerbDetailPage page(api::Conjugation{.verb = "pôr"});
        QCOMPARE(page.section(), 0);
        page.jump(2);
        QCOMPARE(page.section(), 2);
        page.jump(7);
        QCOMPARE(page.section(), 2);
    }
};

// Generates `main`, which runs every private slot of the class in declaration order.
QTEST_MAIN(TestVerbDetail)
#include "tst_verb_detail.moc"
