/*
 * Exposes the tense tables to QML as a singleton, turning the C++ structs into variant lists and
 * maps. Each method only reads the shared tables, so the calls hold no state and need no order.
 */
#include "tenses_bridge.h"

#include "tense_tables.h"

namespace tovira {

TensesBridge::TensesBridge(QObject* parent)
    : QObject(parent) {}

QStringList TensesBridge::pronouns() const {
    return tenses::pronouns();
}

// Rebuilt on each read. Each tense carries its full name from nameOrKey, untranslated, unlike the
// titles the verb page builds.
QVariantList TensesBridge::groups() const {
    QVariantList groups;
    for (const tenses::TenseGroup& group : tenses::groups()) {
        QVariantList subGroups;
        for (const tenses::TenseSubGroup& subGroup : group.subGroups) {
            QVariantList tenseList;
            for (const tenses::GroupedTense& tense : subGroup.tenses)
                tenseList.append(QVariantMap{{QStringLiteral("key"), tense.key},
                                             {QStringLiteral("name"), tenses::nameOrKey(tense.key)},
                                             {QStringLiteral("description"), tense.description}});
            subGroups.append(QVariantMap{{QStringLiteral("label"), subGroup.label},
                                         {QStringLiteral("tenses"), tenseList}});
        }
        groups.append(
            QVariantMap{{QStringLiteral("name"), group.name}, {QStringLiteral("subGroups"), subGroups}});
    }
    return groups;
}

QString TensesBridge::pronoun(int person) const {
    return tenses::pronoun(person);
}

QString TensesBridge::name(const QString& key) const {
    return tenses::nameOrKey(key);
}

// An empty map marks a missing place, so a view cannot mistake 0 to 0 for a bar at the far past.
QVariantMap TensesBridge::place(const QString& key) const {
    const auto place = tenses::timeLinePlace(key);
    if (!place)
        return {};
    return {{QStringLiteral("start"), place->start},
            {QStringLiteral("end"), place->end},
            {QStringLiteral("hypothetical"), place->hypothetical}};
}

} // namespace tovira
