#include "theme.h"

#include "data/store/files.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>

namespace tovira {

void LightFlag::set(bool value) {
    if (value == m_value)
        return;
    m_value = value;
    Q_EMIT changed();
}

namespace theme {

namespace {

// The theme file is this module's own; it only borrows the store's folder and its atomic write.
const QString kThemeFile = QStringLiteral("tv_theme.json");

QColor pick(QRgb light, QRgb dark) {
    return QColor::fromRgba(isLight() ? light : dark);
}

} // namespace

LightFlag& themeNotifier() {
    static LightFlag flag;
    return flag;
}

void loadTheme() {
    // No folder or no readable file leaves the flag as it is (dark at start); a file that holds
    // anything but the JSON string "light" means dark.
    const auto path = store::_file(kThemeFile);
    if (!path)
        return;
    QFile file(*path);
    if (!file.open(QIODevice::ReadOnly))
        return;
    const QJsonArray values = QJsonDocument::fromJson("[" + file.readAll() + "]").array();
    themeNotifier().set(values.size() == 1 && values.first() == QJsonValue(QStringLiteral("light")));
}

void toggleTheme() {
    themeNotifier().set(!isLight());
    store::_writeJson(kThemeFile, isLight() ? QStringLiteral("light") : QStringLiteral("dark"));
}

AppTheme buildTheme() {
    AppTheme t;
    t.light = isLight();
    t.primary = kAccent();
    t.secondary = kAccent2();
    t.surface = kPanel();
    t.onSurface = kText();
    t.background = kBg();
    t.card = kPanel();
    t.cardBorder = kBorder();
    t.divider = kBorder();
    t.bannerBackground = kPanel2();
    t.bannerText = kText();
    return t;
}

QColor kBg() {
    return pick(0xFFF4F8F4, 0xFF0E1A14);
}
QColor kPanel() {
    return pick(0xFFFFFFFF, 0xFF16241C);
}
QColor kPanel2() {
    return pick(0xFFE9F1EA, 0xFF1C2E23);
}
QColor kBorder() {
    return pick(0xFFD5E2D8, 0xFF24382C);
}
QColor kText() {
    return pick(0xFF14261A, 0xFFE8F2EA);
}
QColor kMuted() {
    return pick(0xFF5B7263, 0xFF8FA898);
}
QColor kAccent() {
    return pick(0xFF1F9D58, 0xFF34D17B);
}
QColor kAccent2() {
    return pick(0xFFB8860B, 0xFFFFC857);
}
QColor kRed() {
    return pick(0xFFC8202A, 0xFFEF4B45);
}
QColor kWarn() {
    return pick(0xFFC05621, 0xFFFF9D5C);
}

} // namespace theme
} // namespace tovira
