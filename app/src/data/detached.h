#pragma once

#include <QCoroTask>
#include <utility>

namespace tovira {

// Runs a coroutine without waiting for it. An exception nobody awaits would be lost silently
// anyway; this drops it on purpose, so an action the user started never takes the app down and
// the next action starts afresh. `start` is a callable that returns the task to run.
template <typename Start> void detached(Start start) {
    [](Start s) -> QCoro::Task<> {
        try {
            co_await s();
        } catch (...) {
        }
    }(std::move(start));
}

} // namespace tovira
