#pragma once

#include "http/request_head.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <unordered_map>
#include <variant>
#include <vector>

// The server's sockets. One thread watches every connection (epoll) and reads each request
// whole, head and body, under limits and deadlines; only then does a worker thread answer it.
// So an idle, slow or stalled client costs a socket and a buffer, never a worker, and the
// workers all serve requests that are ready.
class ConnectionLoop {
public:
    // Answers one complete request (its head, as the router reads it, and its body) with the
    // bytes to send; `close` says that the connection ends after this answer.
    using Responder = std::function<std::string(std::string_view request, bool close, int peerPort)>;

    struct Limits {
        std::chrono::milliseconds idle{10000}; // a kept-alive connection with no request
        std::chrono::milliseconds head{5000};  // the whole header block, from its first byte
        std::chrono::milliseconds body{10000}; // the body, once the head is in
        std::chrono::milliseconds write{10000};
        size_t maxBodyBytes = 64 * 1024;
        size_t workers = 8;
        int backlog = 1024;
    };

    ConnectionLoop(Responder responder, Limits limits);
    ~ConnectionLoop();
    ConnectionLoop(const ConnectionLoop&) = delete;
    ConnectionLoop& operator=(const ConnectionLoop&) = delete;

    // Listens on `host`:`port` (0 picks a free port); the port, or why it cannot.
    [[nodiscard]] std::variant<int, std::string> listen(const char* host, int port);
    // Serves until stop(); requests being answered then still get their answers.
    void run();
    // Safe from any thread.
    void stop();

private:
    using Clock = std::chrono::steady_clock;
    enum class State { Idle, Head, Body, Working, Writing, Lingering };

    struct Connection {
        int fd = -1;
        int peerPort = 0;
        State state = State::Idle;
        uint32_t interest = 0;
        Clock::time_point deadline;
        Clock::time_point lastActive;
        std::string in;
        HeadScanner scanner;
        RequestHead head;
        size_t headLength = 0;
        std::string out;
        size_t written = 0;
        bool closeAfterWrite = false;
    };
    struct Job {
        uint64_t connection = 0;
        std::string request;
        bool close = false;
        int peerPort = 0;
    };
    struct Done {
        uint64_t connection = 0;
        std::string response;
        bool close = false;
    };

    void acceptAll();
    void onEvent(uint64_t id, uint32_t events);
    bool readInput(uint64_t id, Connection& c);
    void advance(uint64_t id, Connection& c);
    void dispatch(uint64_t id, Connection& c);
    void answerAndClose(uint64_t id, Connection& c, int status, const std::string& message);
    void flush(uint64_t id, Connection& c);
    void linger(uint64_t id, Connection& c);
    void closeConnection(uint64_t id);
    void setInterest(uint64_t id, Connection& c, uint32_t events);
    void takeFinished();
    void sweep();
    bool evictIdlest();
    void beginStop();
    void workerMain();

    Responder m_responder;
    Limits m_limits;
    int m_listenFd = -1;
    int m_epollFd = -1;
    int m_wakeFd = -1;
    size_t m_maxConnections = 1000;
    bool m_acceptPaused = false;
    bool m_stopping = false;
    Clock::time_point m_now;
    Clock::time_point m_stopDeadline;
    uint64_t m_nextId = 2;
    std::unordered_map<uint64_t, Connection> m_connections;

    std::mutex m_jobsMutex;
    std::condition_variable m_jobsReady;
    std::deque<Job> m_jobs;
    bool m_quit = false;
    std::mutex m_doneMutex;
    std::vector<Done> m_done;
    std::atomic<bool> m_stopRequested = false;
    std::vector<std::thread> m_workers;
};
