#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>
#include <optional>

namespace tovira {

// Interface language: every function reads the current settings' "ui" on each call, so a
// change takes effect at the next redraw.
namespace l10n {

// The interface text in the current language; the text itself when no table has it.
[[nodiscard]] QString t(const QString& text);
// The same for a given language code ("en", "pt", "ru").
[[nodiscard]] QString t(const QString& text, const QString& ui);
// The Russian meaning when the interface is Russian and it is not empty; otherwise the main one.
[[nodiscard]] QString gloss(const QString& main, const std::optional<QString>& ru);
// The second line under an English-course word; none when there is nothing to show.
[[nodiscard]] std::optional<QString> enSecondLine(const std::optional<QString>& pt,
                                                  const std::optional<QString>& ru);
// A tense title, followed by " · " and its Russian name when the interface is Russian.
[[nodiscard]] QString tenseName(const QString& key, const QString& title);

} // namespace l10n

// The same operations for the views. Each takes the language as its last argument so that a
// binding that passes L10n.ui is evaluated again when the language changes.
class L10nBridge : public QObject {
    Q_OBJECT
    QML_NAMED_ELEMENT(L10n)
    QML_SINGLETON
    Q_PROPERTY(QString ui READ ui NOTIFY uiChanged)
public:
    explicit L10nBridge(QObject* parent = nullptr);

    [[nodiscard]] QString ui() const;
    Q_INVOKABLE [[nodiscard]] QString t(const QString& text, const QString& ui) const;
    Q_INVOKABLE [[nodiscard]] QString gloss(const QString& main, const QString& ru, const QString& ui) const;
    Q_INVOKABLE [[nodiscard]] QString enSecondLine(const QString& pt, const QString& ru,
                                                   const QString& ui) const;
    Q_INVOKABLE [[nodiscard]] QString tenseName(const QString& key, const QString& title,
                                                const QString& ui) const;

Q_SIGNALS:
    void uiChanged();
};

} // namespace tovira
