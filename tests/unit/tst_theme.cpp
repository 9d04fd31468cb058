/*
 * Tests the light or dark flag: reading it from tv_theme.json, toggling it and writing each flip
 * back, and the palette and built theme following it. init gives each test a fresh folder and sets
 * the flag to dark.
 */
#include "test_env.h"
#include "theme/theme.h"

#include <QSignalSpy>
#include <QTest>

using namespace tovira;

class TestTheme : public QObject {
    Q_OBJECT
    QString m_dir;

private Q_SLOTS:
    void init() {
        m_dir = test::freshAppData();
        theme::themeNotifier().set(false);
    }

    // Only a JSON string "light", with optional blanks around it, gives light. Unquoted text,
    // objects, numbers, empty files and binary data all give dark.
    void loadTheme_data() {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<bool>("light");
        QTest::newRow("the string light") << QByteArray("\"light\"") << true;
        QTest::newRow("light with blanks around") << QByteArray(" \"light\"\n") << true;
        QTest::newRow("the string dark") << QByteArray("\"dark\"") << false;
        QTest::newRow("light without quotes") << QByteArray("light") << false;
        QTest::newRow("an object") << QByteArray("{}") << false;
        QTest::newRow("an object naming light") << QByteArray("{\"theme\":\"light\"}") << false;
        QTest::newRow("a number") << QByteArray("1") << false;
        QTest::newRow("empty file") << QByteArray("") << false;
        QTest::newRow("binary garbage") << QByteArray("\xff\xfe\x00light", 8) << false;
    }

    void loadTheme() {
        QFETCH(QByteArray, content);
        QFETCH(bool, light);
        test::writeFile(m_dir + "/tv_theme.json", content);
        theme::loadTheme();
        QCOMPARE(theme::isLight(), light);
    }

    // With no file the theme is dark, and the background takes its dark value.
    void firstRunIsDark() {
        theme::loadTheme();
        QVERIFY(!theme::isLight());
        QCOMPARE(theme::kBg(), QColor::fromRgba(0xFF0E1A14));
    }

    void toggleWritesEachFlipAndNotifiesFirst() {
        QSignalSpy spy(&theme::themeNotifier(), &LightFlag::changed);
        bool lightSeenByListener = false;
        connect(
            &theme::themeNotifier(), &LightFlag::changed, this,
            [&] { lightSeenByListener = theme::isLight(); }, Qt::SingleShotConnection);

        theme::toggleTheme();
        QVERIFY(lightSeenByListener);
        QCOMPARE(test::readFile(m_dir + "/tv_theme.json"), QByteArray("\"light\""));
        theme::toggleTheme();
        QCOMPARE(test::readFile(m_dir + "/tv_theme.json"), QByteArray("\"dark\""));
        QCOMPARE(spy.count(), 2);

        // The in-memory flag is set to light, and loading then restores dark from the file, so the
        // file overrides memory.
        theme::themeNotifier().set(true);
        theme::loadTheme();
        QVERIFY(!theme::isLight());
    }

    // The flip happens in memory even when the write fails, and reading the folder leaves the flag
    // as it is.
    void toggleWithUnwritableFileStillFlips() {
        // A folder in the file's place cannot be replaced, even by root.
        QDir(m_dir).mkdir("tv_theme.json");
        theme::toggleTheme();
        QVERIFY(theme::isLight());
        QVERIFY(QFileInfo(m_dir + "/tv_theme.json").isDir());
        theme::loadTheme();
        QVERIFY(theme::isLight());
    }

    void paletteFollowsTheFlag_data() {
        QTest::addColumn<bool>("light");
        QTest::addColumn<QList<QRgb>>("colours");
        // The colours are listed in the same order as the palette built below.
        QTest::newRow("light") << true
                               << QList<QRgb>{0xFFF4F8F4, 0xFFFFFFFF, 0xFFE9F1EA, 0xFFD5E2D8, 0xFF14261A,
                                              0xFF5B7263, 0xFF1F9D58, 0xFFB8860B, 0xFFC8202A, 0xFFC05621};
        QTest::newRow("dark") << false
                              << QList<QRgb>{0xFF0E1A14, 0xFF16241C, 0xFF1C2E23, 0xFF24382C, 0xFFE8F2EA,
                                             0xFF8FA898, 0xFF34D17B, 0xFFFFC857, 0xFFEF4B45, 0xFFFF9D5C};
    }

    void paletteFollowsTheFlag() {
        QFETCH(bool, light);
        QFETCH(QList<QRgb>, colours);
        theme::themeNotifier().set(light);
        const QList<QColor> palette{theme::kBg(),   theme::kPanel(), theme::kPanel2(), theme::kBorder(),
                                    theme::kText(), theme::kMuted(), theme::kAccent(), theme::kAccent2(),
                                    theme::kRed(),  theme::kWarn()};
        for (qsizetype i = 0; i < palette.size(); ++i)
            QCOMPARE(palette[i].rgba(), colours[i]);

        // Border and divider both use kBorder, and the card radius is 14 in both modes.
        const AppTheme built = theme::buildTheme();
        QCOMPARE(built.light, light);
        QCOMPARE(built.primary, theme::kAccent());
        QCOMPARE(built.secondary, theme::kAccent2());
        QCOMPARE(built.surface, theme::kPanel());
        QCOMPARE(built.onSurface, theme::kText());
        QCOMPARE(built.background, theme::kBg());
        QCOMPARE(built.cardBorder, theme::kBorder());
        QCOMPARE(built.divider, theme::kBorder());
        QCOMPARE(built.bannerBackground, theme::kPanel2());
        QCOMPARE(built.cardRadius, 14);
    }
};

QTEST_GUILESS_MAIN(TestTheme)
#include "tst_theme.moc"
