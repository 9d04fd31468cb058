/*
 * Checks the localisation layer. l10n::t looks up a text in per-language tables keyed by the
 * English text. gloss and enSecondLine choose a second-language line, tenseName adds a Russian
 * tense name, and L10nBridge forwards language changes. Every check first stores the interface
 * language through useUi, because the one-argument calls read it from the settings. Rows are
 * data-driven, with a null QVariant standing for an absent optional value and an empty text
 * standing for a present but empty one.
 */
#include "data/l10n/l10n.h"
#include "data/l10n/l10n_tables.h"
#include "data/store/settings.h"

#include <QTest>

using namespace tovira;

namespace {
// Stores default settings with only the interface language set, passed as the seventh copyWith
// argument. It goes through settingsNotifier, so listeners such as L10nBridge hear the change.
void useUi(const QString& ui) {
    settingsNotifier().set(Settings{}.copyWith({}, {}, {}, {}, {}, {}, ui));
}
// A null variant stands for none in the tables below.
std::optional<QString> opt(const QVariant& text) {
    return text.isNull() ? std::nullopt : std::optional<QString>(text.toString());
}
const QVariant none;
// An empty text made here is still a non-null variant, which keeps the "empty Russian" rows apart
// from the rows built with none.
QVariant text(const char* s) {
    return QString::fromUtf8(s);
}
} // namespace

class TestL10n : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // The rows cover lookups for each language and the fallbacks. An unknown language or unknown
    // text returns the input unchanged. The tense description is translated for ru but stays
    // English for pt. A key must match character for character: the lowercase "cards" has its own
    // entry, while "Cards " with a trailing space falls through unchanged.
    void t_data() {
        QTest::addColumn<QString>("ui");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        QTest::newRow("en") << "en"
                            << "Cards"
                            << "Cards";
        QTest::newRow("pt") << "pt"
                            << "Cards"
                            << "Cartões";
        QTest::newRow("ru") << "ru"
                            << "Cards"
                            << "Карточки";
        QTest::newRow("unknown language") << "de"
                                          << "Cards"
                                          << "Cards";
        QTest::newRow("unknown text en") << "en"
                                         << "No such text"
                                         << "No such text";
        QTest::newRow("unknown text pt") << "pt"
                                         << "No such text"
                                         << "No such text";
        QTest::newRow("unknown text ru") << "ru"
                                         << "No such text"
                                         << "No such text";
        QTest::newRow("tense description stays English in pt") << "pt"
                                                               << "earlier than another past moment"
                                                               << "earlier than another past moment";
        QTest::newRow("tense description in ru") << "ru"
                                                 << "earlier than another past moment"
                                                 << "раньше другого момента в прошлом";
        QTest::newRow("punctuation is part of the key") << "pt"
                                                        << "Loading…"
                                                        << "A carregar…";
        QTest::newRow("case matters") << "pt"
                                      << "cards"
                                      << "cartões";
        QTest::newRow("nearly a key") << "pt"
                                      << "Cards "
                                      << "Cards ";
    }

    // Compares the lookup that reads the stored setting with the one given ui explicitly, so the
    // two paths stay in step.
    void t() {
        QFETCH(QString, ui);
        QFETCH(QString, text);
        QFETCH(QString, expected);
        useUi(ui);
        QCOMPARE(l10n::t(text), expected);
        QCOMPARE(l10n::t(text, ui), expected);
    }

    // The table sizes are pinned, so adding or removing a row means updating these counts. Every
    // Portuguese key must also be a Russian key, so the Russian table covers each text that
    // Portuguese translates.
    void tablesHoldEveryRow() {
        QCOMPARE(l10n::portugueseTable().size(), 52);
        QCOMPARE(l10n::russianTable().size(), 63);
        QCOMPARE(l10n::russianTenseNames().size(), 12);
        for (auto it = l10n::portugueseTable().cbegin(); it != l10n::portugueseTable().cend(); ++it)
            QVERIFY2(l10n::russianTable().contains(it.key()), qPrintable(it.key()));
    }

    // The Russian text replaces the English "house" only when the interface is ru and the Russian
    // is present and non-empty.
    void gloss_data() {
        QTest::addColumn<QString>("ui");
        QTest::addColumn<QVariant>("ru");
        QTest::addColumn<QString>("expected");
        QTest::newRow("ru with Russian") << "ru" << text("дом") << "дом";
        QTest::newRow("ru with empty Russian") << "ru" << text("") << "house";
        QTest::newRow("ru without Russian") << "ru" << none << "house";
        QTest::newRow("en with Russian") << "en" << text("дом") << "house";
        QTest::newRow("pt with Russian") << "pt" << text("дом") << "house";
    }

    void gloss() {
        QFETCH(QString, ui);
        QFETCH(QVariant, ru);
        QFETCH(QString, expected);
        useUi(ui);
        QCOMPARE(l10n::gloss("house", opt(ru)), expected);
    }

    // Under ru, Russian is preferred, otherwise Portuguese, each prefixed with its flag. An empty
    // text counts as missing. Under en or pt, Russian alone is never shown, and with nothing
    // usable the result is none.
    void enSecondLine_data() {
        QTest::addColumn<QString>("ui");
        QTest::addColumn<QVariant>("pt");
        QTest::addColumn<QVariant>("ru");
        QTest::addColumn<QVariant>("expected");
        QTest::newRow("both, ru") << "ru" << text("casa") << text("дом") << text("🇷🇺 дом");
        QTest::newRow("both, en") << "en" << text("casa") << text("дом") << text("🇵🇹 casa");
        QTest::newRow("both, pt") << "pt" << text("casa") << text("дом") << text("🇵🇹 casa");
        QTest::newRow("ru, empty Russian") << "ru" << text("casa") << text("") << text("🇵🇹 casa");
        QTest::newRow("ru, Russian only") << "ru" << none << text("дом") << text("🇷🇺 дом");
        QTest::newRow("en, Russian only") << "en" << none << text("дом") << none;
        QTest::newRow("neither") << "ru" << none << none << none;
        QTest::newRow("both empty") << "en" << text("") << text("") << none;
    }

    void enSecondLine() {
        QFETCH(QString, ui);
        QFETCH(QVariant, pt);
        QFETCH(QVariant, ru);
        QFETCH(QVariant, expected);
        useUi(ui);
        QCOMPARE(l10n::enSecondLine(opt(pt), opt(ru)), opt(expected));
    }

    // Under ru with a key found in russianTenseNames, " · " and the Russian name follow the
    // English name "Past". An unknown key, or any other language, returns the English name alone.
    void tenseName_data() {
        QTest::addColumn<QString>("ui");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("expected");
        QTest::newRow("ru, known key") << "ru"
                                       << "pps"
                                       << "Past · простое прошедшее";
        QTest::newRow("ru, unknown key") << "ru"
                                         << "conjuntivo"
                                         << "Past";
        QTest::newRow("en, known key") << "en"
                                       << "pps"
                                       << "Past";
        QTest::newRow("pt, known key") << "pt"
                                       << "pps"
                                       << "Past";
    }

    void tenseName() {
        QFETCH(QString, ui);
        QFETCH(QString, key);
        QFETCH(QString, expected);
        useUi(ui);
        QCOMPARE(l10n::tenseName(key, "Past"), expected);
    }

    // The bridge must report language changes only, and once per change.
    void bridgeAnnouncesOnlyLanguageChanges() {
        useUi("en");
        L10nBridge bridge;
        int changes = 0;
        connect(&bridge, &L10nBridge::uiChanged, this, [&] { ++changes; });
        // Built from the current settings, so ui stays en while the second field changes;
        // uiChanged must stay silent.
        settingsNotifier().set(settings().copyWith({}, false));
        QCOMPARE(changes, 0);
        useUi("ru");
        QCOMPARE(changes, 1);
        // After the switch, the bridge translates with its current ui. Two empty texts give an
        // empty second line, just as none does.
        QCOMPARE(bridge.t("Verbs", bridge.ui()), "Глаголы");
        QCOMPARE(bridge.enSecondLine("", "", "ru"), QString());
    }
};

QTEST_GUILESS_MAIN(TestL10n)
#include "tst_l10n.moc"
