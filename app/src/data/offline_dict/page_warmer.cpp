#include "page_warmer.h"

#include "spare_thread.h"

#include <cstdint>
#if defined(__linux__)
#include <sys/mman.h>
#include <unistd.h>
#endif

namespace tovira::offline {

namespace {

// A smaller buffer fills in less time than the thread takes to start.
constexpr std::size_t kWorthWarming = std::size_t(1) << 20;
// How much the thread maps at a time, so that it stops soon once the buffer is full.
constexpr std::uintptr_t kStep = std::uintptr_t(256) << 10;

} // namespace

PageWarmer::PageWarmer(std::vector<Range> ranges) {
#if defined(MADV_POPULATE_WRITE)
    std::erase_if(ranges, [](const Range& range) { return range.size < kWorthWarming; });
    if (ranges.empty())
        return;
    // Without a thread to spare, the pages fault in as they are written.
    m_thread = spareThread([this, ranges = std::move(ranges)] {
        const auto page = std::uintptr_t(sysconf(_SC_PAGESIZE));
        for (const Range& range : ranges) {
            const std::uintptr_t first = (std::uintptr_t(range.data) + page - 1) & ~(page - 1);
            const std::uintptr_t end = (std::uintptr_t(range.data) + range.size) & ~(page - 1);
            for (std::uintptr_t to = end; to > first && !m_done.load(std::memory_order_relaxed);) {
                const std::uintptr_t from = to - first > kStep ? to - kStep : first;
                // Fails on kernels before 5.14 and when memory is short: the pages then fault in
                // as they are written, as they would anyway.
                if (madvise(reinterpret_cast<void*>(from), to - from, MADV_POPULATE_WRITE) != 0)
                    return;
                to = from;
            }
        }
    });
#else
    (void)ranges;
#endif
}

PageWarmer::~PageWarmer() {
    m_done.store(true, std::memory_order_relaxed);
    if (m_thread.joinable())
        m_thread.join();
}

} // namespace tovira::offline
