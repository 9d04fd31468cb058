/*
 * now() returns the installed function's result when one is set, and the system clock otherwise.
 * Passing an empty function restores the system clock.
 */
#include "clock.h"

namespace tovira::clock {

namespace {
// The function-local static exists before any first call, whatever the order of static
// initialisation.
std::function<QDateTime()>& source() {
    static std::function<QDateTime()> now;
    return now;
}
} // namespace

QDateTime now() {
    return source() ? source()() : QDateTime::currentDateTime();
}

void setNowForTests(std::function<QDateTime()> now) {
    source() = std::move(now);
}

} // namespace tovira::clock
