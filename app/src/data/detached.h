#pragma once

#include "data/log_categories.h"

#include <QCoroTask>
#include <exception>
#include <utility>

namespace tovira {

// An area's logging category, as Q_DECLARE_LOGGING_CATEGORY declares it.
using LogArea = const QLoggingCategory& (*)();

// Logs the failure under the area's category.
void logDetachedFailure(LogArea area, std::exception_ptr failure);

// Runs a coroutine without waiting for it. An exception nobody awaits would be lost silently;
// this catches it so an action the user started never takes the app down and the next action
// starts afresh, and logs it under the area's category so the failure leaves a trace. `start`
// is a callable that returns the task to run.
template <typename Start> void detached(LogArea area, Start start) {
    [](LogArea category, Start s) -> QCoro::Task<> {
        try {
            co_await s();
        } catch (...) {
            logDetachedFailure(category, std::current_exception());
        }
    }(area, std::move(start));
}

} // namespace tovira
