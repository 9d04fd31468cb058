/*
 * Builds the app's outside links (website, privacy page, contact mail and share text) from
 * build-time configuration. AppLinks exposes them as actions that pass each URL to the platform's
 * URL opener or share sheet.
 */
#include "app_links.h"

#include "buildconfig.h"
#include "platform/open_url.h"
#include "platform/plugin_registry.h"
#include "platform/share_sheet.h"
#include "widgets/pairing/bot_link.h"

namespace tovira {

namespace links {

QUrl websiteUrl() {
    return QUrl(QString::fromUtf8(buildconfig::websiteUrl));
}

QUrl privacyUrl() {
    return QUrl(QString::fromUtf8(buildconfig::websiteUrl) + QStringLiteral("/privacy"));
}

QString websiteLabel() {
    const QString url = QString::fromUtf8(buildconfig::websiteUrl);
    const qsizetype schemeEnd = url.indexOf(QStringLiteral("://"));
    return schemeEnd < 0 ? url : url.mid(schemeEnd + 3);
}

QString contactEmail() {
    return QString::fromUtf8(buildconfig::contactEmail);
}

QUrl mailLink(const QString& subject) {
    // The subject is percent-encoded before it is joined, and StrictMode makes a malformed result
    // an invalid URL rather than silently correcting it.
    return QUrl(QStringLiteral("mailto:") + contactEmail() + QStringLiteral("?subject=") +
                    QString::fromUtf8(QUrl::toPercentEncoding(subject)),
                QUrl::StrictMode);
}

QString shareText() {
    return QStringLiteral("Tovira — free European Portuguese coach, dictionary and flashcards: ") +
           QString::fromUtf8(buildconfig::websiteUrl);
}

} // namespace links

QString AppLinks::version() const {
    return QString::fromUtf8(buildconfig::version);
}

void AppLinks::openBot() {
    pairing::openBot();
}

void AppLinks::openWebsite() {
    openUrl(links::websiteUrl());
}

void AppLinks::openPrivacy() {
    openUrl(links::privacyUrl());
}

void AppLinks::shareApp() {
    // When no share sheet is registered, nothing happens.
    if (auto* sheet = PluginRegistry::instance().get<ShareSheet>(plugin_names::shareSheet))
        sheet->share(links::shareText());
}

void AppLinks::writeToContact() {
    openUrl(links::mailLink(QStringLiteral("Tovira")));
}

void AppLinks::writeToStudio() {
    openUrl(links::mailLink(QStringLiteral("Vardel AI")));
}

} // namespace tovira
