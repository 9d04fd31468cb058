/*
 * Gives QML the theme module's palette and light flag as one singleton. Every getter forwards to
 * the theme namespace on each read, so nothing is cached here. The Material-style values rebuild
 * the whole AppTheme on each read to take one field from it.
 */
#include "theme_bridge.h"

#include "theme.h"

namespace tovira {

ThemeBridge::ThemeBridge(QObject* parent)
    : QObject(parent) {
    // Relaying the flag's signal as changed is what makes every property be re-read after
    // toggleTheme.
    connect(&theme::themeNotifier(), &LightFlag::changed, this, &ThemeBridge::changed);
}

bool ThemeBridge::isLight() const {
    return theme::isLight();
}
QColor ThemeBridge::kBg() const {
    return theme::kBg();
}
QColor ThemeBridge::kPanel() const {
    return theme::kPanel();
}
QColor ThemeBridge::kPanel2() const {
    return theme::kPanel2();
}
QColor ThemeBridge::kBorder() const {
    return theme::kBorder();
}
QColor ThemeBridge::kText() const {
    return theme::kText();
}
QColor ThemeBridge::kMuted() const {
    return theme::kMuted();
}
QColor ThemeBridge::kAccent() const {
    return theme::kAccent();
}
QColor ThemeBridge::kAccent2() const {
    return theme::kAccent2();
}
QColor ThemeBridge::kRed() const {
    return theme::kRed();
}
QColor ThemeBridge::kWarn() const {
    return theme::kWarn();
}
QColor ThemeBridge::primary() const {
    return theme::buildTheme().primary;
}
QColor ThemeBridge::background() const {
    return theme::buildTheme().background;
}
QColor ThemeBridge::foreground() const {
    return theme::buildTheme().onSurface;
}
QColor ThemeBridge::bannerBackground() const {
    return theme::buildTheme().bannerBackground;
}
void ThemeBridge::toggleTheme() {
    theme::toggleTheme();
}

} // namespace tovira
