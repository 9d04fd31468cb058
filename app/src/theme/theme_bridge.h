#pragma once

#include <QColor>
#include <QObject>
#include <QtQml/qqmlregistration.h>

namespace tovira {

// The palette and the light flag for the views. Every colour is read from the flag when the
// view asks, and all of them announce a change together when the flag flips.
class ThemeBridge : public QObject {
    Q_OBJECT
    QML_NAMED_ELEMENT(Theme)
    QML_SINGLETON
    Q_PROPERTY(bool isLight READ isLight NOTIFY changed)
    Q_PROPERTY(QColor kBg READ kBg NOTIFY changed)
    Q_PROPERTY(QColor kPanel READ kPanel NOTIFY changed)
    Q_PROPERTY(QColor kPanel2 READ kPanel2 NOTIFY changed)
    Q_PROPERTY(QColor kBorder READ kBorder NOTIFY changed)
    Q_PROPERTY(QColor kText READ kText NOTIFY changed)
    Q_PROPERTY(QColor kMuted READ kMuted NOTIFY changed)
    Q_PROPERTY(QColor kAccent READ kAccent NOTIFY changed)
    Q_PROPERTY(QColor kAccent2 READ kAccent2 NOTIFY changed)
    Q_PROPERTY(QColor kRed READ kRed NOTIFY changed)
    Q_PROPERTY(QColor kWarn READ kWarn NOTIFY changed)
    // The Material style's settings from the built theme.
    Q_PROPERTY(QColor primary READ primary NOTIFY changed)
    Q_PROPERTY(QColor background READ background NOTIFY changed)
    Q_PROPERTY(QColor foreground READ foreground NOTIFY changed)
    Q_PROPERTY(QColor bannerBackground READ bannerBackground NOTIFY changed)
public:
    explicit ThemeBridge(QObject* parent = nullptr);

    [[nodiscard]] bool isLight() const;
    [[nodiscard]] QColor kBg() const;
    [[nodiscard]] QColor kPanel() const;
    [[nodiscard]] QColor kPanel2() const;
    [[nodiscard]] QColor kBorder() const;
    [[nodiscard]] QColor kText() const;
    [[nodiscard]] QColor kMuted() const;
    [[nodiscard]] QColor kAccent() const;
    [[nodiscard]] QColor kAccent2() const;
    [[nodiscard]] QColor kRed() const;
    [[nodiscard]] QColor kWarn() const;
    [[nodiscard]] QColor primary() const;
    [[nodiscard]] QColor background() const;
    [[nodiscard]] QColor foreground() const;
    [[nodiscard]] QColor bannerBackground() const;

    Q_INVOKABLE void toggleTheme();

Q_SIGNALS:
    void changed();
};

} // namespace tovira
