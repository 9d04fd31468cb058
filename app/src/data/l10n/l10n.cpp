/*
 * Looks up interface text and glosses for the current language or a given one. The
 * anonymous-namespace helpers take the language explicitly. The l10n functions pass settings().ui.
 * L10nBridge passes the caller's argument and turns empty strings from the views into none. The
 * bridge emits uiChanged only when the ui code itself changes.
 */
#include "l10n.h"

#include "data/store/settings.h"
#include "l10n_tables.h"

namespace tovira {

namespace l10n {

namespace {

bool present(const std::optional<QString>& text) {
    return text && !text->isEmpty();
}

std::optional<QString> orNone(const QString& text) {
    return text.isEmpty() ? std::nullopt : std::optional<QString>(text);
}

QString glossIn(const QString& main, const std::optional<QString>& ru, const QString& ui) {
    // Falls back to main when ru is none or empty, so in Russian gloss("house", "") gives "house".
    return ui == u"ru" && present(ru) ? *ru : main;
}

std::optional<QString> enSecondLineIn(const std::optional<QString>& pt, const std::optional<QString>& ru,
                                      const QString& ui) {
    // Russian wins over Portuguese only in a Russian interface; otherwise the Portuguese line
    // shows in any language.
    if (ui == u"ru" && present(ru))
        return QStringLiteral("🇷🇺 ") + *ru;
    if (present(pt))
        return QStringLiteral("🇵🇹 ") + *pt;
    return std::nullopt;
}

QString tenseNameIn(const QString& key, const QString& title, const QString& ui) {
    if (ui != u"ru")
        return title;
    const auto it = russianTenseNames().constFind(key);
    return it == russianTenseNames().cend() ? title : title + QStringLiteral(" · ") + *it;
}

} // namespace

QString t(const QString& text, const QString& ui) {
    const QHash<QString, QString>* table = nullptr;
    if (ui == u"ru")
        table = &russianTable();
    else if (ui == u"pt")
        table = &portugueseTable();
    // A language with no table, such as "en", returns the text itself, and so does a key missing
    // from a table.
    return table ? table->value(text, text) : text;
}

QString t(const QString& text) {
    return t(text, settings().ui);
}

QString gloss(const QString& main, const std::optional<QString>& ru) {
    return glossIn(main, ru, settings().ui);
}

std::optional<QString> enSecondLine(const std::optional<QString>& pt, const std::optional<QString>& ru) {
    return enSecondLineIn(pt, ru, settings().ui);
}

QString tenseName(const QString& key, const QString& title) {
    return tenseNameIn(key, title, settings().ui);
}

} // namespace l10n

L10nBridge::L10nBridge(QObject* parent)
    : QObject(parent) {
    // last starts as the ui at construction, so settings changes that leave the ui code as it was
    // emit nothing.
    connect(&settingsNotifier(), &SettingsNotifier::changed, this, [this, last = ui()]() mutable {
        if (ui() != last) {
            last = ui();
            Q_EMIT uiChanged();
        }
    });
}

QString L10nBridge::ui() const {
    return settings().ui;
}

QString L10nBridge::t(const QString& text, const QString& ui) const {
    return l10n::t(text, ui);
}

QString L10nBridge::gloss(const QString& main, const QString& ru, const QString& ui) const {
    return l10n::glossIn(main, l10n::orNone(ru), ui);
}

QString L10nBridge::enSecondLine(const QString& pt, const QString& ru, const QString& ui) const {
    return l10n::enSecondLineIn(l10n::orNone(pt), l10n::orNone(ru), ui).value_or(QString());
}

QString L10nBridge::tenseName(const QString& key, const QString& title, const QString& ui) const {
    return l10n::tenseNameIn(key, title, ui);
}

} // namespace tovira
