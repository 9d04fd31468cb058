#pragma once

#include <QDateTime>
#include <functional>

namespace tovira::clock {

// The current local time. Tests fix it with setNowForTests; the app never does.
[[nodiscard]] QDateTime now();
void setNowForTests(std::function<QDateTime()> now);

} // namespace tovira::clock
