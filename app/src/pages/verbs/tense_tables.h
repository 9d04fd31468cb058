#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

// The fixed tables that describe the tenses: shared by the verb pages and the dictionary's entry
// view, so a tense reads and looks the same wherever it is shown.
namespace tovira::tenses {

// Where a tense's bar lies on the time line, in percent of its width: far past 0, now 50, far
// future 100. A hypothetical tense is drawn faint.
struct TimeLinePlace {
    int start = 0;
    int end = 0;
    bool hypothetical = false;
};

struct GroupedTense {
    QString key;
    QString description;
};

struct TenseSubGroup {
    QString label;
    QList<GroupedTense> tenses;
};

struct TenseGroup {
    QString name;
    QList<TenseSubGroup> subGroups;
};

// By person index: eu, tu, ele/ela, nós, eles/elas.
[[nodiscard]] const QStringList& pronouns();
// The pronoun of a person index; empty outside 0 to 4.
[[nodiscard]] QString pronoun(int person);
// The tense's full name, or none when the table lacks the key.
[[nodiscard]] std::optional<QString> fullName(const QString& key);
// The full name, or the key itself when the table lacks it.
[[nodiscard]] QString nameOrKey(const QString& key);
// Past, Present, Future: the tenses the verb page shows, with their short descriptions.
[[nodiscard]] const QList<TenseGroup>& groups();
[[nodiscard]] std::optional<TimeLinePlace> timeLinePlace(const QString& key);

} // namespace tovira::tenses
