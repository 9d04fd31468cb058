/*
 * Reads per-unit progress. An absent or null "unit" becomes "other", absent counts become 0, and
 * no element of the list is dropped.
 */
#include "units.h"

#include "field_readers.h"
#include "record_list.h"

namespace tovira::api {

UnitStat UnitStat::fromJson(const QJsonObject& o) {
    return {strict::text(o, u"unit", QStringLiteral("other")), strict::n(o, u"total"),
            strict::n(o, u"started"), strict::n(o, u"learned")};
}

QList<UnitStat> UnitStat::listFromJson(const QJsonValue& value) {
    return _records<UnitStat>(value);
}

} // namespace tovira::api
