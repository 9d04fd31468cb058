/*
 * Sets up the application and loads the root view. prepareApplication() chooses the Material
 * style, the default locale and the fonts. startApp() loads the theme and settings, reads the
 * course decks ahead, then loads Main.qml and installs the key and focus handling on each root
 * window.
 */
#include "tovira_app.h"

#include "data/store/deck_cache.h"
#include "data/store/settings.h"
#include "focus_keys.h"
#include "theme/theme.h"

#include <QFont>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QLocale>
#include <QQmlApplicationEngine>
#include <QQuickStyle>
#include <QQuickWindow>

namespace tovira {

void prepareApplication() {
    QQuickStyle::setStyle(QStringLiteral("Material"));
    // The toolkit's own texts are always English; the interface language is the app's own.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    QFont font(QStringLiteral("Noto Sans"));
    // Glyphs missing from Noto Sans, such as emoji, fall back to the colour emoji font.
    font.setFamilies({QStringLiteral("Noto Sans"), QStringLiteral("Noto Color Emoji")});
    QGuiApplication::setFont(font);
    // The system's icon font has filled glyphs only.
    QFontDatabase::addApplicationFont(
        QStringLiteral(":/qt/qml/Tovira/assets/fonts/MaterialIconsOutlined.ttf"));
}

void prepareEngine(QQmlEngine& engine) {
    engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
}

void startApp(QQmlApplicationEngine& engine) {
    theme::loadTheme();
    loadSettings();
    readDecksAhead(settings().courses);
    prepareEngine(engine);
    engine.load(QUrl(QStringLiteral("qrc:/qt/qml/Tovira/Main.qml")));
    // Only root objects that are windows get the key routing; if the load fails, there are no
    // roots to route.
    for (QObject* root : engine.rootObjects())
        if (auto* window = qobject_cast<QQuickWindow*>(root))
            routeKeysToFocus(window);
}

} // namespace tovira
