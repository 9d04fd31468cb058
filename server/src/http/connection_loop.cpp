/*
 * Serves HTTP/1.1 through epoll on one loop thread and answers requests on a pool of worker
 * threads. The loop thread owns every Connection and moves it through Idle, Head, Body, Working,
 * Writing and Lingering. It reads and checks the head, collects the body, and queues a Job; a
 * worker runs the responder and posts a Done, writing the eventfd so the loop wakes and sends the
 * answer. m_jobs and m_done are the only state shared with workers, each under its own mutex.
 * listen() must come before run(). stop() only sets a flag and writes the eventfd; the loop thread
 * does the stopping.
 */
#include "http/connection_loop.h"

#include "http/request_policy.h"

#include "core/json.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/epoll.h>
#include <sys/eventfd.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <optional>
#include <string_view>

namespace {

// These epoll data values are reserved for the listening socket and the eventfd; onEvent treats
// any other value as a connection id.
constexpr uint64_t kListenId = 0;
constexpr uint64_t kWakeId = 1;
// Each recv asks for up to 64 KiB, both when reading requests and when draining a lingering
// connection.
constexpr size_t kReadChunk = 64 * 1024;
// This is also the epoll_wait timeout, so deadlines are checked about every 100 ms even when no
// socket is active.
constexpr auto kSweepEvery = std::chrono::milliseconds(100);
// After an answer that ends a connection early, what the client still sends is read and
// dropped for a moment, so that closing does not reset the answer away before it is read.
constexpr auto kLingerFor = std::chrono::milliseconds(2000);
// After stop, connections still being answered or written get this long before run returns.
constexpr auto kStopGrace = std::chrono::milliseconds(3000);
// Sockets kept free for the database, the audio cache and the content files.
constexpr rlim_t kSpareFiles = 64;

// Reason phrases for the statuses this loop answers itself; any other status gets "Error".
const char* reasonOf(int status) {
    switch (status) {
    case 400:
        return "Bad Request";
    case 408:
        return "Request Timeout";
    case 411:
        return "Length Required";
    case 413:
        return "Content Too Large";
    case 414:
        return "URI Too Long";
    case 417:
        return "Expectation Failed";
    case 431:
        return "Request Header Fields Too Large";
    case 500:
        return "Internal Server Error";
    case 505:
        return "HTTP Version Not Supported";
    default:
        return "Error";
    }
}

// "bytes=first-last", either end left out, and nothing more.
bool isOneByteRange(std::string_view range) {
    // "bytes=0-499", "bytes=5-" and "bytes=-500" pass. "bytes=-" fails the size test, and
    // "bytes=0-1,4-9" fails because "1,4-9" is not all digits. The 64-byte cap bounds the scan.
    constexpr std::string_view kUnit = "bytes=";
    if (!range.starts_with(kUnit) || range.size() > 64)
        return false;
    range.remove_prefix(kUnit.size());
    const size_t dash = range.find('-');
    if (dash == std::string_view::npos || range.size() == 1)
        return false;
    const auto digits = [](std::string_view part) {
        return std::all_of(part.begin(), part.end(), [](char ch) { return ch >= '0' && ch <= '9'; });
    };
    return digits(range.substr(0, dash)) && digits(range.substr(dash + 1));
}

std::string errorAnswer(int status, const std::string& message) {
    // replace turns invalid UTF-8 in the message into U+FFFD instead of throwing. Every error
    // answer closes the connection.
    const std::string body = Json{{"error", message}}.dump(-1, ' ', false, Json::error_handler_t::replace);
    return "HTTP/1.1 " + std::to_string(status) + " " + reasonOf(status) +
           "\r\nContent-Type: application/json; charset=utf-8\r\nContent-Length: " +
           std::to_string(body.size()) + "\r\nConnection: close\r\n\r\n" + body;
}

// As many sockets as the system lets this process have, so that a crowd of idle clients
// does not crowd out the next one.
size_t raiseFileLimit() {
    // If the limit cannot be read, 1000 is assumed. Otherwise the soft limit is raised toward the
    // hard one, capped at 65536, and read back in case setrlimit failed. The result keeps
    // kSpareFiles free: a soft limit of 1024 allows 960 connections, and any limit of 128 or less
    // allows 32.
    rlimit limit{};
    if (getrlimit(RLIMIT_NOFILE, &limit) != 0)
        return 1000;
    if (limit.rlim_cur < limit.rlim_max) {
        limit.rlim_cur = std::min<rlim_t>(limit.rlim_max, 65536);
        setrlimit(RLIMIT_NOFILE, &limit);
        getrlimit(RLIMIT_NOFILE, &limit);
    }
    return limit.rlim_cur > 2 * kSpareFiles ? static_cast<size_t>(limit.rlim_cur - kSpareFiles) : 32;
}

} // namespace

ConnectionLoop::ConnectionLoop(Responder responder, Limits limits)
    : m_responder(std::move(responder))
    , m_limits(limits) {
    m_epollFd = epoll_create1(EPOLL_CLOEXEC);
    // The eventfd is nonblocking, so the reads in takeFinished and the writes from workers never
    // wait; it is registered under kWakeId.
    m_wakeFd = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
    epoll_event wake{};
    wake.events = EPOLLIN;
    wake.data.u64 = kWakeId;
    epoll_ctl(m_epollFd, EPOLL_CTL_ADD, m_wakeFd, &wake);
}

// m_quit is set under the jobs mutex so a worker cannot miss the wake-up between its check and its
// wait. Workers return on m_quit without taking queued jobs, and m_done is not sent after the
// joins; then every socket is closed.
ConnectionLoop::~ConnectionLoop() {
    {
        std::lock_guard lock(m_jobsMutex);
        m_quit = true;
    }
    m_jobsReady.notify_all();
    for (auto& worker : m_workers)
        worker.join();
    for (auto& [id, c] : m_connections)
        ::close(c.fd);
    if (m_listenFd >= 0)
        ::close(m_listenFd);
    ::close(m_wakeFd);
    ::close(m_epollFd);
}

// Returns the bound port, or an error text; the port can differ from `port` when 0 asks the system
// for a free one. The connection cap is fixed here, before any socket is opened.
std::variant<int, std::string> ConnectionLoop::listen(const char* host, int port) {
    m_maxConnections = raiseFileLimit();
    m_listenFd = socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (m_listenFd < 0)
        return std::string(std::strerror(errno));
    // Lets a restarted server take its port back at once; unlike SO_REUSEPORT it never lets a
    // second server listen beside a running one.
    const int on = 1;
    setsockopt(m_listenFd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(port));
    inet_pton(AF_INET, host, &address.sin_addr);
    if (bind(m_listenFd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        const int error = errno;
        if (error == EADDRINUSE)
            return std::string("the port is already in use (is another server running on it?)");
        return std::string(std::strerror(error));
    }
    if (::listen(m_listenFd, m_limits.backlog) != 0)
        return std::string(std::strerror(errno));
    socklen_t length = sizeof address;
    getsockname(m_listenFd, reinterpret_cast<sockaddr*>(&address), &length);
    epoll_event event{};
    event.events = EPOLLIN;
    event.data.u64 = kListenId;
    epoll_ctl(m_epollFd, EPOLL_CTL_ADD, m_listenFd, &event);
    return static_cast<int>(ntohs(address.sin_port));
}

// Runs on the calling thread. Before stop it loops indefinitely; after beginStop it continues only
// while connections remain and the grace period lasts.
void ConnectionLoop::run() {
    for (size_t i = 0; i < m_limits.workers; ++i)
        m_workers.emplace_back([this] { workerMain(); });
    std::array<epoll_event, 256> events{};
    Clock::time_point lastSweep = Clock::now();
    while (!m_stopping || (!m_connections.empty() && Clock::now() < m_stopDeadline)) {
        const int count = epoll_wait(m_epollFd, events.data(), static_cast<int>(events.size()),
                                     static_cast<int>(kSweepEvery.count()));
        // One timestamp per wake-up is shared by every deadline set or checked in this pass.
        m_now = Clock::now();
        for (int i = 0; i < count; ++i) {
            const uint64_t id = events[static_cast<size_t>(i)].data.u64;
            if (id == kListenId)
                acceptAll();
            else if (id == kWakeId)
                takeFinished();
            else
                onEvent(id, events[static_cast<size_t>(i)].events);
        }
        // beginStop runs here on the loop thread, because stop() only flags the request.
        if (m_stopRequested && !m_stopping)
            beginStop();
        // Timed separately from the wait, since a busy socket can make epoll_wait return long
        // before 100 ms pass.
        if (m_now - lastSweep >= kSweepEvery) {
            lastSweep = m_now;
            sweep();
        }
    }
}

void ConnectionLoop::stop() {
    m_stopRequested = true;
    const uint64_t one = 1;
    [[maybe_unused]] const auto ignored = write(m_wakeFd, &one, sizeof one);
}

// Closes the listener and every connection that is idle, mid-request or lingering. Connections
// being answered or written are left to finish; flush then closes them through linger.
void ConnectionLoop::beginStop() {
    m_stopping = true;
    m_stopDeadline = m_now + kStopGrace;
    epoll_ctl(m_epollFd, EPOLL_CTL_DEL, m_listenFd, nullptr);
    ::close(m_listenFd);
    m_listenFd = -1;
    std::vector<uint64_t> unused;
    for (const auto& [id, c] : m_connections) {
        if (c.state != State::Working && c.state != State::Writing)
            unused.push_back(id);
    }
    for (const uint64_t id : unused)
        closeConnection(id);
}

// Takes at most 64 new connections per event. The listener is level-triggered, so any left in the
// backlog wake epoll_wait again.
void ConnectionLoop::acceptAll() {
    if (m_stopping || m_acceptPaused)
        return;
    for (int i = 0; i < 64; ++i) {
        sockaddr_in peer{};
        socklen_t length = sizeof peer;
        const int fd =
            accept4(m_listenFd, reinterpret_cast<sockaddr*>(&peer), &length, SOCK_NONBLOCK | SOCK_CLOEXEC);
        if (fd < 0) {
            // Out of descriptors: closing the idlest keep-alive connection frees one for the
            // retry.
            if (errno == EMFILE || errno == ENFILE) {
                if (evictIdlest())
                    continue;
                // Nothing to give up: stop looking at the backlog until the next sweep.
                m_acceptPaused = true;
                epoll_ctl(m_epollFd, EPOLL_CTL_DEL, m_listenFd, nullptr);
                return;
            }
            return; // EAGAIN, or a connection that died in the backlog
        }
        // At the cap an idle connection gives way to the newcomer; with none idle, the newcomer is
        // closed at once.
        if (m_connections.size() >= m_maxConnections && !evictIdlest()) {
            ::close(fd);
            continue;
        }
        const int on = 1;
        // Turns off Nagle's delay so an answer is not held back waiting for more data.
        setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
        const uint64_t id = m_nextId++;
        Connection& c = m_connections[id];
        c.fd = fd;
        c.peerPort = ntohs(peer.sin_port);
        c.lastActive = m_now;
        // A new connection starts Idle and must send its first byte within the idle limit.
        c.deadline = m_now + m_limits.idle;
        epoll_event event{};
        event.events = EPOLLIN;
        event.data.u64 = id;
        c.interest = EPOLLIN;
        epoll_ctl(m_epollFd, EPOLL_CTL_ADD, fd, &event);
    }
}

// Only Idle connections are candidates; among them the one quiet longest is closed. The scan is
// linear in the number of connections.
bool ConnectionLoop::evictIdlest() {
    auto idlest = m_connections.end();
    for (auto it = m_connections.begin(); it != m_connections.end(); ++it) {
        if (it->second.state == State::Idle &&
            (idlest == m_connections.end() || it->second.lastActive < idlest->second.lastActive))
            idlest = it;
    }
    if (idlest == m_connections.end())
        return false;
    closeConnection(idlest->first);
    return true;
}

void ConnectionLoop::onEvent(uint64_t id, uint32_t events) {
    const auto it = m_connections.find(id);
    if (it == m_connections.end())
        return;
    Connection& c = it->second;
    // Errors and hang-ups close the connection in any state. For a Working one, takeFinished later
    // finds no connection and drops the answer.
    if (events & (EPOLLERR | EPOLLHUP)) {
        closeConnection(id);
        return;
    }
    // A lingering connection's input is read and discarded; end of stream or a real error closes
    // it.
    if ((events & EPOLLIN) && c.state == State::Lingering) {
        std::array<char, kReadChunk> sink;
        const ssize_t n = recv(c.fd, sink.data(), sink.size(), 0);
        if (n == 0 || (n < 0 && errno != EAGAIN))
            closeConnection(id);
        return;
    }
    if ((events & EPOLLIN) && (c.state == State::Idle || c.state == State::Head || c.state == State::Body)) {
        if (readInput(id, c))
            advance(id, c);
        return;
    }
    // Writable events matter only while an answer is pending.
    if ((events & EPOLLOUT) && c.state == State::Writing)
        flush(id, c);
}

// Grows c.in by one chunk, reads into it, then shrinks it to the bytes received. EAGAIN and EINTR
// leave the buffer unchanged and still count as activity. End of stream or another error closes
// the connection and returns false; c is then erased and must not be used.
bool ConnectionLoop::readInput(uint64_t id, Connection& c) {
    const size_t before = c.in.size();
    c.in.resize(before + kReadChunk);
    const ssize_t n = recv(c.fd, c.in.data() + before, kReadChunk, 0);
    c.in.resize(before + static_cast<size_t>(std::max<ssize_t>(n, 0)));
    if (n == 0 || (n < 0 && errno != EAGAIN && errno != EINTR)) {
        closeConnection(id);
        return false;
    }
    c.lastActive = m_now;
    return true;
}

// Advances as far as the buffered bytes allow, and may be called again with no new data. Idle
// becomes Head at the first byte, which starts the head deadline.
void ConnectionLoop::advance(uint64_t id, Connection& c) {
    if (c.state == State::Idle) {
        if (c.in.empty())
            return;
        c.state = State::Head;
        c.scanner = HeadScanner();
        c.deadline = m_now + m_limits.head;
    }
    if (c.state == State::Head) {
        switch (c.scanner.scan(c.in)) {
        case HeadScanner::State::More:
            return;
        case HeadScanner::State::Refused:
            return answerAndClose(id, c, c.scanner.refusal().status, c.scanner.refusal().message);
        case HeadScanner::State::Complete:
            break;
        }
        c.headLength = c.scanner.headLength();
        auto parsed = parseRequestHead(std::string_view(c.in).substr(0, c.headLength));
        if (auto* refusal = std::get_if<HeadRefusal>(&parsed))
            return answerAndClose(id, c, refusal->status, refusal->message);
        // The size message below rounds down: a cap of 2,000,000 bytes reads "at most 2 MB", and a
        // cap of 65536 reads "at most 64 KiB".
        c.head = std::move(std::get<RequestHead>(parsed));
        // Refused before "100 Continue" goes out, so a client that asked never sends the body.
        if (const size_t cap = maxBodyBytesFor(c.head.target, m_limits.maxBodyBytes);
            c.head.contentLength > cap)
            return answerAndClose(id, c, oversizeStatusFor(c.head.target),
                                  "The request body is too large (at most " +
                                      (cap >= 1000 * 1000 ? std::to_string(cap / 1000 / 1000) + " MB)"
                                                          : std::to_string(cap / 1024) + " KiB)"));
        c.state = State::Body;
        c.deadline = m_now + m_limits.body;
        // 100 Continue is skipped when the whole body has already arrived. It is sent without
        // waiting and its result is ignored.
        if (c.head.expectContinue && c.in.size() < c.headLength + c.head.contentLength) {
            static constexpr std::string_view kContinue = "HTTP/1.1 100 Continue\r\n\r\n";
            send(c.fd, kContinue.data(), kContinue.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
        }
    }
    // c.in may already hold the next pipelined request; only this request's bytes are handed on.
    if (c.state == State::Body && c.in.size() >= c.headLength + c.head.contentLength)
        dispatch(id, c);
}

// Re-serialises the head without the dropped fields and appends the body, so the responder gets
// one self-contained request. Interest drops to none while Working, so a pipelined request waits
// in c.in until this answer is written.
void ConnectionLoop::dispatch(uint64_t id, Connection& c) {
    // Ranges mean nothing for JSON answers; 100-continue has been dealt with here. Elsewhere
    // only one range is served: a list of ranges would have a file copied once per range into
    // one answer, and a head of 8 KiB holds thousands. The whole file answers it instead.
    std::vector<std::string_view> dropped{"Expect"};
    const std::optional<std::string_view> range = c.head.field("Range");
    if (c.head.target.starts_with("/api/") || (range && !isOneByteRange(*range))) {
        dropped.emplace_back("Range");
        dropped.emplace_back("If-Range");
    }
    Job job;
    job.connection = id;
    job.request = c.head.serialise(dropped);
    job.request.append(c.in, c.headLength, c.head.contentLength);
    // If the client did not ask to keep the connection, or the server is stopping, the connection
    // closes after the answer.
    job.close = !c.head.keepAlive || m_stopping;
    job.peerPort = c.peerPort;
    c.in.erase(0, c.headLength + c.head.contentLength);
    c.state = State::Working;
    setInterest(id, c, 0);
    {
        std::lock_guard lock(m_jobsMutex);
        m_jobs.push_back(std::move(job));
    }
    m_jobsReady.notify_one();
}

// Used for refusals and timeouts. The connection never returns to Idle; it lingers once the answer
// is written.
void ConnectionLoop::answerAndClose(uint64_t id, Connection& c, int status, const std::string& message) {
    c.out = errorAnswer(status, message);
    c.written = 0;
    c.closeAfterWrite = true;
    c.state = State::Writing;
    flush(id, c);
}

// Sends until the answer is out or the socket is full. The write deadline starts when the socket
// first fills and later progress does not renew it, so the rest must drain within m_limits.write.
// Any other send failure closes the connection.
void ConnectionLoop::flush(uint64_t id, Connection& c) {
    while (c.written < c.out.size()) {
        const ssize_t n =
            send(c.fd, c.out.data() + c.written, c.out.size() - c.written, MSG_NOSIGNAL | MSG_DONTWAIT);
        if (n > 0) {
            c.written += static_cast<size_t>(n);
            continue;
        }
        if (n < 0 && (errno == EAGAIN || errno == EINTR)) {
            if (c.interest != EPOLLOUT)
                c.deadline = m_now + m_limits.write;
            setInterest(id, c, EPOLLOUT);
            return;
        }
        closeConnection(id);
        return;
    }
    // Once the answer is fully written, the connection either closes through linger or returns to
    // Idle with a fresh idle deadline.
    c.out.clear();
    c.written = 0;
    c.lastActive = m_now;
    if (c.closeAfterWrite || m_stopping)
        return linger(id, c);
    c.state = State::Idle;
    c.deadline = m_now + m_limits.idle;
    setInterest(id, c, EPOLLIN);
    advance(id, c); // a request sent before this answer was read may be waiting
}

// Half-closes so the client sees the end of the answer, then discards input until the client
// closes or kLingerFor passes. While stopping, the connection closes at once instead.
void ConnectionLoop::linger(uint64_t id, Connection& c) {
    if (m_stopping) {
        closeConnection(id);
        return;
    }
    shutdown(c.fd, SHUT_WR);
    c.state = State::Lingering;
    c.in.clear();
    c.deadline = m_now + kLingerFor;
    setInterest(id, c, EPOLLIN);
}

void ConnectionLoop::closeConnection(uint64_t id) {
    // Unknown ids are ignored, so closing twice does nothing.
    const auto it = m_connections.find(id);
    if (it == m_connections.end())
        return;
    ::close(it->second.fd); // also takes it out of the epoll set
    m_connections.erase(it);
}

void ConnectionLoop::setInterest(uint64_t id, Connection& c, uint32_t events) {
    // Skips epoll_ctl when nothing changes. An interest of 0 keeps the socket registered, but
    // epoll then reports only errors and hang-ups.
    if (c.interest == events)
        return;
    c.interest = events;
    epoll_event event{};
    event.events = events;
    event.data.u64 = id;
    epoll_ctl(m_epollFd, EPOLL_CTL_MOD, c.fd, &event);
}

void ConnectionLoop::takeFinished() {
    uint64_t count = 0;
    // One read resets the eventfd counter however many workers wrote, so every queued Done is
    // taken in this call. Swapping the list keeps the lock short.
    [[maybe_unused]] const auto ignored = read(m_wakeFd, &count, sizeof count);
    std::vector<Done> done;
    {
        std::lock_guard lock(m_doneMutex);
        done.swap(m_done);
    }
    for (auto& d : done) {
        const auto it = m_connections.find(d.connection);
        if (it == m_connections.end())
            continue; // the client left while its request was answered
        Connection& c = it->second;
        c.out = std::move(d.response);
        c.written = 0;
        c.closeAfterWrite = d.close;
        c.state = State::Writing;
        flush(d.connection, c);
    }
}

// Re-adds a paused listener, then deals with late connections. Working ones are exempt because a
// worker holds their request. Late heads and bodies get 408; idle, writing or lingering
// connections are closed without an answer. Ids are gathered first because closing erases entries
// from m_connections.
void ConnectionLoop::sweep() {
    if (m_acceptPaused && !m_stopping) {
        m_acceptPaused = false;
        epoll_event event{};
        event.events = EPOLLIN;
        event.data.u64 = kListenId;
        epoll_ctl(m_epollFd, EPOLL_CTL_ADD, m_listenFd, &event);
    }
    std::vector<uint64_t> late;
    for (const auto& [id, c] : m_connections) {
        if (c.state != State::Working && m_now >= c.deadline)
            late.push_back(id);
    }
    for (const uint64_t id : late) {
        Connection& c = m_connections.at(id);
        if (c.state == State::Head || c.state == State::Body)
            answerAndClose(id, c, 408, "The request did not arrive in time");
        else
            closeConnection(id);
    }
}

// Blocks until there is a job or shutdown. The responder runs outside both locks, so workers
// answer in parallel. Any std::exception becomes a 500 that closes the connection. The Done is
// queued before the eventfd write, so the woken loop finds it.
void ConnectionLoop::workerMain() {
    for (;;) {
        Job job;
        {
            std::unique_lock lock(m_jobsMutex);
            m_jobsReady.wait(lock, [this] { return m_quit || !m_jobs.empty(); });
            if (m_quit)
                return;
            job = std::move(m_jobs.front());
            m_jobs.pop_front();
        }
        std::string response;
        try {
            response = m_responder(job.request, job.close, job.peerPort);
        } catch (const std::exception&) {
            // Writing an answer ran out of memory: that answer fails, not the whole server.
            response = errorAnswer(500, "The server could not write its answer");
            job.close = true;
        }
        {
            std::lock_guard lock(m_doneMutex);
            m_done.push_back(Done{job.connection, std::move(response), job.close});
        }
        const uint64_t one = 1;
        [[maybe_unused]] const auto ignored = write(m_wakeFd, &one, sizeof one);
    }
}
