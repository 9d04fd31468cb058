#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <utility>

namespace tovira::offline {

// Rows handed from the thread that reads a pack to a thread that works on them behind it, so
// that loading a pack keeps both cores busy. The reader adds rows to storage that does not move
// and says how many are ready; when it has to move them, it first waits until the other thread
// is done with them.
class RowFeed {
public:
    // Reader: rows [0, rows) are complete.
    void publish(std::size_t rows) {
        m_ready.store(rows, std::memory_order_release);
        m_ready.notify_one();
    }
    // Reader: no rows after the first `rows` will come.
    void close(std::size_t rows) { publish(rows | kClosed); }
    // Reader: waits until the other thread has finished with rows [0, rows).
    void waitUntilTaken(std::size_t rows) {
        for (std::size_t taken = m_taken.load(std::memory_order_acquire); taken < rows;
             taken = m_taken.load(std::memory_order_acquire))
            m_taken.wait(taken, std::memory_order_acquire);
    }

    // Worker: waits for more than `seen` rows or for the end; gives the rows ready and whether
    // the feed is closed.
    std::pair<std::size_t, bool> next(std::size_t seen) {
        std::uint64_t state = m_ready.load(std::memory_order_acquire);
        while (state == seen) {
            m_ready.wait(state, std::memory_order_acquire);
            state = m_ready.load(std::memory_order_acquire);
        }
        return {std::size_t(state & ~kClosed), (state & kClosed) != 0};
    }
    // Worker: done with rows [0, rows); it reads none of them again.
    void taken(std::size_t rows) {
        m_taken.store(rows, std::memory_order_release);
        m_taken.notify_one();
    }

private:
    static constexpr std::uint64_t kClosed = std::uint64_t(1) << 63;
    std::atomic<std::uint64_t> m_ready{0};
    std::atomic<std::uint64_t> m_taken{0};
};

} // namespace tovira::offline
