/*
 * Builds the coach's records from answer objects with strict::text; the scenario list keeps only
 * scenes whose key is non-empty.
 */
#include "coach.h"

#include "field_readers.h"
#include "record_list.h"

namespace tovira::api {

Scenario Scenario::fromJson(const QJsonObject& o) {
    return {strict::text(o, u"key"), strict::text(o, u"label"), strict::text(o, u"open")};
}

QList<Scenario> Scenario::listFromJson(const QJsonValue& value) {
    return _records<Scenario>(value, [](const Scenario& scene) { return !scene.key.isEmpty(); });
}

CoachTurn CoachTurn::fromJson(const QJsonObject& o) {
    return {strict::text(o, u"reply"), strict::text(o, u"note")};
}

} // namespace tovira::api
