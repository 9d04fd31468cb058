#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace tovira::api {

// The forms of one tense, one per person in pronoun order.
struct Tense {
    QString key;
    QStringList forms;

    bool operator==(const Tense&) const = default;
};

// Tenses in the order the server gave them: the tables are shown in that order.
using Tenses = QList<Tense>;

} // namespace tovira::api
