#pragma once

#include <QObject>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

namespace tovira {

namespace links {
[[nodiscard]] QUrl websiteUrl();
[[nodiscard]] QUrl privacyUrl();
// The website's address as shown to people: without its scheme.
[[nodiscard]] QString websiteLabel();
[[nodiscard]] QString contactEmail();
// A mail link to the contact address with the subject, percent-encoded ("Vardel%20AI").
[[nodiscard]] QUrl mailLink(const QString& subject);
[[nodiscard]] QString shareText();
} // namespace links

// The drawer's link rows.
class AppLinks : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(QString websiteLabel READ websiteLabel CONSTANT)
    Q_PROPERTY(QString contactEmail READ contactEmail CONSTANT)
    Q_PROPERTY(QString version READ version CONSTANT)
public:
    using QObject::QObject;

    [[nodiscard]] QString websiteLabel() const { return links::websiteLabel(); }
    [[nodiscard]] QString contactEmail() const { return links::contactEmail(); }
    [[nodiscard]] QString version() const;

    Q_INVOKABLE void openBot();
    Q_INVOKABLE void openWebsite();
    Q_INVOKABLE void openPrivacy();
    Q_INVOKABLE void shareApp();
    Q_INVOKABLE void writeToContact();
    Q_INVOKABLE void writeToStudio();
};

} // namespace tovira
