/*
 * Tests how settings are read from tv_settings.json, saved with a change signal, and kept when the
 * file is damaged or cannot be written. init gives each test a fresh folder and puts the default
 * Settings into the notifier, which is what settings() returns. copyWith takes optional values by
 * position: courses, notify, startHour, endHour, intervalMin, quizMode, ui. An empty brace keeps
 * the current value.
 */
#include "data/store/settings.h"
#include "test_env.h"

#include <QJsonDocument>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>

using namespace tovira;

// This lets Settings be used as a QTest data column and be fetched by QFETCH.
Q_DECLARE_METATYPE(tovira::Settings)

class TestSettings : public QObject {
    Q_OBJECT
    QString m_dir;

private Q_SLOTS:
    void init() {
        m_dir = test::freshAppData();
        settingsNotifier().set(Settings{});
    }

    // Numbers are truncated toward zero (7.9 gives 7, −2.5 gives −2), and values too large are
    // held at INT_MAX. A key that is null or of the wrong type keeps its default. A file that is
    // not a JSON object, or cannot be parsed, gives all defaults. In the course list, non-strings,
    // uppercase, wrong lengths, a query suffix and a non-Latin letter are dropped, which leaves en
    // and pt.
    void loadSettings_data() {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<Settings>("expected");
        const Settings d;
        QTest::newRow("no courses, Portuguese interface")
            << QByteArray(R"({"courses": [], "ui": "pt"})")
            << d.copyWith(QStringList{}, {}, {}, {}, {}, {}, QString("pt"));
        QTest::newRow("fractional hour truncated")
            << QByteArray(R"({"startHour": 7.9})") << d.copyWith({}, {}, 7);
        QTest::newRow("negative fraction toward zero")
            << QByteArray(R"({"endHour": -2.5})") << d.copyWith({}, {}, {}, -2);
        QTest::newRow("an array is ignored") << QByteArray("[1, 2]") << d;
        QTest::newRow("garbage") << QByteArray("\x01{{not json") << d;
        QTest::newRow("empty file") << QByteArray() << d;
        QTest::newRow("nulls take defaults")
            << QByteArray(R"({"courses": null, "notify": null, "startHour": null, "ui": null})") << d;
        QTest::newRow("courses as a text") << QByteArray(R"({"courses": "pt,en"})") << d;
        QTest::newRow("notify as a number") << QByteArray(R"({"notify": 0, "quizMode": "false"})") << d;
        QTest::newRow("hour as a text") << QByteArray(R"({"startHour": "7", "intervalMin": true})") << d;
        QTest::newRow("ui as a number") << QByteArray(R"({"ui": 7})") << d;
        QTest::newRow("only course codes are kept")
            << QByteArray(R"({"courses": ["en", 1, true, "pt&limit=1", "PT", "p", "ptx", "pт", "pt"]})")
            << d.copyWith(QStringList{"en", "pt"});
        QTest::newRow("every key")
            << QByteArray(R"({"courses":["en","pt"],"notify":false,"startHour":8,"endHour":20,)"
                          R"("intervalMin":30,"quizMode":false,"ui":"ru"})")
            << Settings{{"en", "pt"}, false, 8, 20, 30, false, "ru"};
        QTest::newRow("huge number held in range")
            << QByteArray(R"({"intervalMin": 1e300})") << d.copyWith({}, {}, {}, {}, INT_MAX);
    }

    void loadSettings() {
        QFETCH(QByteArray, content);
        QFETCH(Settings, expected);
        test::writeFile(m_dir + "/tv_settings.json", content);
        tovira::loadSettings();
        QCOMPARE(settings(), expected);
    }

    // An empty course list falls back to "pt"; otherwise the first course is used.
    void primaryCourse() {
        QCOMPARE(Settings{}.primaryCourse(), "pt");
        QCOMPARE(Settings{}.copyWith(QStringList{}).primaryCourse(), "pt");
        QCOMPARE(Settings{}.copyWith(QStringList{"en", "pt"}).primaryCourse(), "en");
    }

    void saveAnnouncesFirstThenWritesEveryKey() {
        QSignalSpy spy(&settingsNotifier(), &SettingsNotifier::changed);
        const Settings changed = Settings{}.copyWith(QStringList{"pt", "en"}, false, 10, 19, 20, false, "ru");
        saveSettings(changed);
        QCOMPARE(spy.count(), 1);
        QCOMPARE(settings(), changed);

        const QByteArray written = test::readFile(m_dir + "/tv_settings.json");
        // The output is compact JSON with the keys in a fixed order, so the exact bytes can be
        // compared.
        QCOMPARE(written, R"({"courses":["pt","en"],"notify":false,"startHour":10,"endHour":19,)"
                          R"("intervalMin":20,"quizMode":false,"ui":"ru"})");
        QCOMPARE(Settings::fromJson(QJsonDocument::fromJson(written).object()), changed);

        saveSettings(changed);
        QCOMPARE(spy.count(), 1); // no change, no announcement
    }

    // A file that cannot be parsed loads as defaults. The next save moves it to
    // tv_settings.json.corrupt, replacing any older copy, logs a warning, and then writes the new
    // settings.
    void anUnreadableFileIsKeptAside() {
        const QByteArray damaged = "{\"courses\": [\"en\"], \"notify\": fal\x01se}";
        test::writeFile(m_dir + "/tv_settings.json.corrupt", "older damage");
        test::writeFile(m_dir + "/tv_settings.json", damaged);
        tovira::loadSettings();
        QCOMPARE(settings(), Settings{});

        const Settings changed = Settings{}.copyWith(QStringList{"en"});
        QTest::ignoreMessage(QtWarningMsg,
                             QRegularExpression("could not read .*tv_settings.json - kept it as"));
        saveSettings(changed);
        QCOMPARE(test::readFile(m_dir + "/tv_settings.json.corrupt"), damaged);
        // The settings are reset first, so the reload can only match if the new file was written.
        settingsNotifier().set(Settings{});
        tovira::loadSettings();
        QCOMPARE(settings(), changed);

        // A file that reads well is replaced as usual, and the kept one stays.
        saveSettings(Settings{});
        QCOMPARE(test::readFile(m_dir + "/tv_settings.json.corrupt"), damaged);
    }

    // A folder with the file's name makes the write fail. The change still stays in memory, and
    // reloading from the folder does not replace it with defaults.
    void unwritableFileKeepsTheChangeForTheRun() {
        QDir(m_dir).mkdir("tv_settings.json");
        const Settings changed = Settings{}.copyWith({}, false);
        saveSettings(changed);
        QCOMPARE(settings(), changed);
        tovira::loadSettings();
        QCOMPARE(settings(), changed);
    }
};

QTEST_GUILESS_MAIN(TestSettings)
#include "tst_settings.moc"
