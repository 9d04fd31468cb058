#pragma once

#include "platform/timezone_name.h"

namespace tovira::host {

// The system's time-zone identifier; "Europe/Lisbon" when the system does not say.
class SystemTimeZone : public TimeZoneName {
    Q_OBJECT
public:
    using TimeZoneName::TimeZoneName;
    [[nodiscard]] QString zoneName() const override;
};

} // namespace tovira::host
