#pragma once

#include <QObject>
#include <QStringList>
#include <QVariantList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

namespace tovira {

// The tense tables for the views.
class TensesBridge : public QObject {
    Q_OBJECT
    QML_NAMED_ELEMENT(Tenses)
    QML_SINGLETON
    Q_PROPERTY(QStringList pronouns READ pronouns CONSTANT)
    // [{name, subGroups: [{label, tenses: [{key, name, description}]}]}], Past, Present, Future.
    Q_PROPERTY(QVariantList groups READ groups CONSTANT)
public:
    explicit TensesBridge(QObject* parent = nullptr);

    [[nodiscard]] QStringList pronouns() const;
    [[nodiscard]] QVariantList groups() const;
    // Empty outside 0 to 4.
    Q_INVOKABLE [[nodiscard]] QString pronoun(int person) const;
    // The full name, or the key itself when the table lacks it.
    Q_INVOKABLE [[nodiscard]] QString name(const QString& key) const;
    // {start, end, hypothetical}, or an empty map for a tense with no place on the time line.
    Q_INVOKABLE [[nodiscard]] QVariantMap place(const QString& key) const;
};

} // namespace tovira
