#pragma once

#include <QColor>
#include <QObject>

namespace tovira {

// The light flag: true for light, false for dark (the initial value).
class LightFlag : public QObject {
    Q_OBJECT
public:
    [[nodiscard]] bool value() const { return m_value; }
    void set(bool value);

Q_SIGNALS:
    void changed();

private:
    bool m_value = false;
};

// The application's look, derived from the flag and applied to the Material style.
struct AppTheme {
    bool light = false;
    QColor primary;          // colour scheme primary
    QColor secondary;        // colour scheme secondary
    QColor surface;          // surface
    QColor onSurface;        // text on surface, body and display text, app bar foreground
    QColor background;       // page background, canvas, app bar background
    QColor card;             // cards
    QColor cardBorder;       // the 1-pixel side of cards
    int cardRadius = 14;     // their corners
    QColor divider;          // dividers
    QColor bannerBackground; // banner messages float over the content on this
    QColor bannerText;
};

namespace theme {

LightFlag& themeNotifier();
[[nodiscard]] inline bool isLight() {
    return themeNotifier().value();
}

// Reads "tv_theme.json": light only when it holds the JSON string "light".
void loadTheme();
// Flips the flag (listeners hear it at once), then writes the new value.
void toggleTheme();

[[nodiscard]] AppTheme buildTheme();

[[nodiscard]] QColor kBg();
[[nodiscard]] QColor kPanel();
[[nodiscard]] QColor kPanel2();
[[nodiscard]] QColor kBorder();
[[nodiscard]] QColor kText();
[[nodiscard]] QColor kMuted();
[[nodiscard]] QColor kAccent();
[[nodiscard]] QColor kAccent2();
[[nodiscard]] QColor kRed();
[[nodiscard]] QColor kWarn();

} // namespace theme
} // namespace tovira
