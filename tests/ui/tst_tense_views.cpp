/*
 * Checks two QML views, TenseLine and ConjTable, by creating each from its qrc resource inside one
 * shared window and reading the geometry, visibility and text of named children, and checks the
 * grouped tense tables in C++. initTestCase builds the engine and a bare ApplicationWindow once,
 * and create() depends on both, so every test slot needs it to have run. The interface language
 * comes from the settings notifier through useUi; cleanup sets it back to "en" after each test
 * row, so the Russian row cannot leak into later rows.
 */
#include "data/l10n/l10n_tables.h"
#include "data/store/settings.h"
#include "main/tovira_app.h"
#include "pages/verbs/tense_tables.h"
#include "quick_harness.h"
#include "test_env.h"

#include <QQmlComponent>
#include <QTest>

using namespace tovira;

namespace {

// Builds default Settings with ui as the seventh copyWith argument and the other six left as {},
// then publishes it, replacing whatever settings were set before.
void useUi(const QString& ui) {
    settingsNotifier().set(Settings{}.copyWith({}, {}, {}, {}, {}, {}, ui));
}

} // namespace

// The time line and the one-tense table, drawn in a window as the pages use them.
class TestTenseViews : public QObject {
    Q_OBJECT
    std::unique_ptr<QQmlApplicationEngine> m_engine;
    // Root window of m_engine; the engine owns it, and the pointer is valid only after
    // initTestCase.
    QQuickWindow* m_window = nullptr;

    // Loads qrc:/qt/qml/Tovira/<view>.qml and sets the given properties at creation, so bindings
    // see them from the start. On a failed load or a root that is not an item it logs the
    // component's errors and returns nullptr.
    QQuickItem* create(const QString& view, const QVariantMap& properties, qreal width) {
        QQmlComponent component(m_engine.get(), QUrl(QStringLiteral("qrc:/qt/qml/Tovira/%1.qml").arg(view)));
        QObject* object = component.createWithInitialProperties(properties);
        auto* item = qobject_cast<QQuickItem*>(object);
        if (!item) {
            qWarning() << component.errorString();
            return nullptr;
        }
        // setParent makes the content item the QObject parent and setParentItem puts the view in
        // the visual tree; callers still hold the item in a unique_ptr and delete it at the end of
        // their slot.
        item->setParent(m_window->contentItem());
        item->setParentItem(m_window->contentItem());
        item->setWidth(width);
        // Waits for polish so layouts have set final positions and sizes before tests read x and
        // width.
        QQuickTest::qWaitForPolish(m_window);
        return item;
    }

private Q_SLOTS:
    void initTestCase() {
        test::freshAppData();
        prepareApplication();
        m_engine = std::make_unique<QQmlApplicationEngine>();
        prepareEngine(*m_engine);
        // An inline window of 480 by 860, not the app's main QML, so only the views under test are
        // in it.
        m_engine->loadData("import QtQuick.Controls\nApplicationWindow { width: 480; height: 860 }");
        m_window = test::rootWindow(*m_engine);
        QVERIFY(m_window);
        m_window->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_window));
    }

    void cleanup() { useUi(QStringLiteral("en")); }

    // start and end are percentages of the line's width; drawn false rows expect an empty, hidden
    // line, and opacity 0.38 marks the faint tenses.
    void timeLine_data() {
        QTest::addColumn<QString>("key");
        QTest::addColumn<bool>("drawn");
        QTest::addColumn<qreal>("start");
        QTest::addColumn<qreal>("end");
        QTest::addColumn<qreal>("opacity");
        QTest::newRow("present, centred on now") << "presente" << true << 42.0 << 58.0 << 1.0;
        QTest::newRow("simple past") << "pps" << true << 16.0 << 26.0 << 1.0;
        QTest::newRow("conditional is faint") << "condicional" << true << 56.0 << 84.0 << 0.38;
        QTest::newRow("future subjunctive is faint") << "futuro_conj" << true << 62.0 << 88.0 << 0.38;
        QTest::newRow("compound past up to now") << "ppc" << true << 14.0 << 50.0 << 1.0;
        QTest::newRow("conjuntivo has no place") << "conjuntivo" << false << 0.0 << 0.0 << 0.0;
        QTest::newRow("unknown key") << "gerundio" << false << 0.0 << 0.0 << 0.0;
    }

    // Drawn at a width other than its natural 300, as a wide panel does.
    void timeLine() {
        QFETCH(QString, key);
        QFETCH(bool, drawn);
        QFETCH(qreal, start);
        QFETCH(qreal, end);
        QFETCH(qreal, opacity);
        const qreal w = 400;
        std::unique_ptr<QQuickItem> line(create("TenseLine", {{"tenseKey", key}}, w));
        QVERIFY(line);
        if (!drawn) {
            // An undrawn tense takes no height and stays hidden, so it leaves no gap in a page.
            QCOMPARE(line->implicitHeight(), 0.0);
            QVERIFY(!line->isVisible());
            return;
        }
        QCOMPARE(line->implicitHeight(), 36.0);
        QQuickItem* bar = test::findItem(line.get(), "tenseBar");
        QQuickItem* tick = test::findItem(line.get(), "nowTick");
        QQuickItem* track = test::findItem(line.get(), "tenseTrack");
        QQuickItem* label = test::findItem(line.get(), "nowLabel");
        QVERIFY(bar && tick && track && label);
        // For example "pps" at width 400: start 16 gives x 64, and end 26 gives a right edge of
        // 104.
        QCOMPARE(bar->x(), w * start / 100);
        QCOMPARE(bar->x() + bar->width(), w * end / 100);
        QCOMPARE(bar->height(), 6.0);
        QCOMPARE(bar->opacity(), opacity);
        QCOMPARE(track->width(), w);
        // The now tick sits at the centre less 1, at x 199 for width 400, and the label at the
        // centre less 12, at 188.
        QCOMPARE(tick->x(), w / 2 - 1);
        QCOMPARE(label->x(), w / 2 - 12);
        QCOMPARE(label->property("text").toString(), QStringLiteral("now"));
    }

    void conjTable_data() {
        QTest::addColumn<QString>("ui");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QStringList>("forms");
        QTest::addColumn<QString>("title");
        QTest::addColumn<bool>("hasTimeLine");
        QTest::addColumn<QStringList>("rows");
        QTest::newRow("compound past, drawn although the verb page leaves it out")
            << "en"
            << "ppc" << QStringList{"tenho posto", "tens posto", "tem posto", "temos posto", "têm posto"}
            << "Pretérito Perfeito Composto do Indicativo (PPC)" << true
            << QStringList{"eu tenho posto", "tu tens posto", "ele/ela tem posto", "nós temos posto",
                           "eles/elas têm posto"};
        QTest::newRow("conjuntivo, without a time line")
            << "en"
            << "conjuntivo" << QStringList{"ponha", "ponhas"} << "Conjuntivo presente" << false
            << QStringList{"eu ponha", "tu ponhas"};
        // Only five pronouns exist, so the sixth form is shown bare.
        QTest::newRow("a sixth form has no pronoun")
            << "en"
            << "presente" << QStringList{"ponho", "pões", "põe", "pomos", "põem", "pondes"}
            << "Presente do Indicativo (PI)" << true
            << QStringList{"eu ponho", "tu pões", "ele/ela põe", "nós pomos", "eles/elas põem", "pondes"};
        QTest::newRow("russian name appended") << "ru"
                                               << "pps" << QStringList{"pus"}
                                               << "Pretérito Perfeito Simples do Indicativo (PPS) · "
                                                  "простое прошедшее"
                                               << true << QStringList{"eu pus"};
        // An unknown key has no full name, so the title is the key itself, and no time line is
        // shown.
        QTest::newRow("unknown key shows the key") << "en"
                                                   << "mais_que_imperfeito" << QStringList{"x"}
                                                   << "mais_que_imperfeito" << false << QStringList{"eu x"};
    }

    void conjTable() {
        QFETCH(QString, ui);
        QFETCH(QString, key);
        QFETCH(QStringList, forms);
        QFETCH(QString, title);
        QFETCH(bool, hasTimeLine);
        QFETCH(QStringList, rows);
        useUi(ui);
        std::unique_ptr<QQuickItem> table(create("ConjTable", {{"tenseKey", key}, {"forms", forms}}, 360));
        QVERIFY(table);
        QCOMPARE(test::findItem(table.get(), "conjTitle")->property("text").toString(), title);
        QQuickItem* bar = test::findItem(table.get(), "tenseBar");
        QVERIFY(bar);
        QCOMPARE(bar->isVisible(), hasTimeLine);
        QStringList shown;
        // The loop stops at the first missing conjRowN, so rows must be numbered from 0 without
        // gaps.
        for (int i = 0; QQuickItem* row = test::findItem(table.get(), QStringLiteral("conjRow%1").arg(i));
             ++i)
            shown.append(test::accessibleName(row));
        QCOMPARE(shown, rows);
        // The height must exceed 14 plus 20 per row: with five rows, more than 114.
        QVERIFY(table->implicitHeight() > 14 + 20 * rows.size());
    }

    // Every tense the verb page groups has a name in both tables and a description.
    void groupedTensesAreComplete() {
        QStringList keys;
        for (const tenses::TenseGroup& group : tenses::groups())
            for (const tenses::TenseSubGroup& subGroup : group.subGroups)
                for (const tenses::GroupedTense& tense : subGroup.tenses) {
                    keys.append(tense.key);
                    // fullName's result must test true for every grouped key.
                    QVERIFY2(tenses::fullName(tense.key), qPrintable(tense.key));
                    QVERIFY2(l10n::russianTenseNames().contains(tense.key), qPrintable(tense.key));
                    QVERIFY2(!tense.description.isEmpty(), qPrintable(tense.key));
                }
        QCOMPARE(keys.size(), 11);
        // Copying the keys into a set shows no tense appears in two groups.
        QCOMPARE(QSet<QString>(keys.begin(), keys.end()).size(), keys.size());
        // Neither is grouped, although ConjTable draws both in the rows above.
        QVERIFY(!keys.contains("ppc") && !keys.contains("conjuntivo"));
    }
};

// Creates the application object and runs each private slot in declaration order; cleanup runs
// after every row.
QTEST_MAIN(TestTenseViews)
#include "tst_tense_views.moc"
