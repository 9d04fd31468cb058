#pragma once

#include <atomic>
#include <cstddef>
#include <thread>
#include <vector>

namespace tovira::offline {

// Has the kernel map the pages of fresh buffers on a second thread, each from its end backwards,
// while other threads fill them from the start. The first write to each page costs a fault far
// dearer than the write, and the kernel maps a page ahead of use in a fraction of that. The
// buffers' contents are never read or changed. Where the kernel cannot map pages ahead of use,
// nothing happens.
class PageWarmer {
public:
    struct Range {
        void* data;
        std::size_t size;
    };
    explicit PageWarmer(std::vector<Range> ranges);
    // Stops the warming thread and waits for it.
    ~PageWarmer();
    PageWarmer(const PageWarmer&) = delete;
    PageWarmer& operator=(const PageWarmer&) = delete;

private:
    std::atomic<bool> m_done{false};
    std::thread m_thread;
};

} // namespace tovira::offline
