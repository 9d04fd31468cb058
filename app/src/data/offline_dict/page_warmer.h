#pragma once

#include <atomic>
#include <cstddef>
#include <thread>

namespace tovira::offline {

// Has the kernel map the pages of a fresh buffer on a second thread, from its end backwards,
// while this thread fills it from the start. The first write to each page costs a fault far
// dearer than the write, and two cores take those faults side by side. The buffer's contents are
// never read or changed. Where the kernel cannot map pages ahead of use, nothing happens.
class PageWarmer {
public:
    PageWarmer(char* data, std::size_t size);
    // Stops the warming thread and waits for it.
    ~PageWarmer();
    PageWarmer(const PageWarmer&) = delete;
    PageWarmer& operator=(const PageWarmer&) = delete;

private:
    std::atomic<bool> m_done{false};
    std::thread m_thread;
};

} // namespace tovira::offline
