#pragma once

#include <system_error>
#include <thread>
#include <utility>

namespace tovira::offline {

// A thread for work that the caller can also do itself: none (not joinable) when the system has
// no thread to spare.
template <typename... Args> [[nodiscard]] std::thread spareThread(Args&&... args) {
    try {
        return std::thread(std::forward<Args>(args)...);
    } catch (const std::system_error&) {
        return {};
    }
}

} // namespace tovira::offline
