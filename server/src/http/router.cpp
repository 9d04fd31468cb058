/*
 * Runs cpp-httplib's request handling over bytes already in memory. respond wraps the request in
 * an Exchange, a Stream that reads from the given view and appends every write to a string, then
 * lets the inherited process_request parse, route and answer it. methodsFor reads the private
 * per-method route tables through routeTables, which the explicit instantiation below defines as a
 * friend.
 */
#include "http/router.h"

#include <array>
#include <regex>
#include <utility>

namespace {

using RouteTable = std::vector<std::pair<std::regex, httplib::Server::Handler>>;
using TablePointer = RouteTable httplib::Server::*;
using AllTables = std::array<std::pair<const char*, TablePointer>, 6>;

AllTables routeTables();

// cpp-httplib keeps its route tables private and offers no way to ask which methods a path
// takes. An explicit template instantiation may name private members, so this reads them.
template <TablePointer Get, TablePointer Post, TablePointer Put, TablePointer Patch, TablePointer Delete,
          TablePointer Options>
struct RouteTablesOf {
    friend AllTables routeTables() {
        return {{{"GET", Get},
                 {"POST", Post},
                 {"PUT", Put},
                 {"PATCH", Patch},
                 {"DELETE", Delete},
                 {"OPTIONS", Options}}};
    }
};
template struct RouteTablesOf<&httplib::Server::get_handlers_, &httplib::Server::post_handlers_,
                              &httplib::Server::put_handlers_, &httplib::Server::patch_handlers_,
                              &httplib::Server::delete_handlers_, &httplib::Server::options_handlers_>;

// The request bytes in, the answer bytes out: the router never sees a socket.
class Exchange : public httplib::Stream {
public:
    Exchange(std::string_view in, std::string& out, int peerPort, int localPort)
        : m_in(in)
        , m_out(out)
        , m_peerPort(peerPort)
        , m_localPort(localPort) {}

    // Readable only while unread input remains; writing always succeeds because it only grows the
    // output string.
    bool is_readable() const override { return m_read < m_in.size(); }
    bool is_writable() const override { return true; }
    ssize_t read(char* ptr, size_t size) override {
        // Hands out at most what is left, so a read past the end returns 0.
        const size_t n = std::min(size, m_in.size() - m_read);
        std::copy_n(m_in.data() + m_read, n, ptr);
        m_read += n;
        return static_cast<ssize_t>(n);
    }
    ssize_t write(const char* ptr, size_t size) override {
        m_out.append(ptr, size);
        return static_cast<ssize_t>(size);
    }
    void get_remote_ip_and_port(std::string& ip, int& port) const override {
        ip = "127.0.0.1";
        port = m_peerPort;
    }
    void get_local_ip_and_port(std::string& ip, int& port) const override {
        ip = "127.0.0.1";
        port = m_localPort;
    }
    socket_t socket() const override { return INVALID_SOCKET; }

private:
    std::string_view m_in;
    size_t m_read = 0;
    // A reference to the caller's string, which must outlive the Exchange; respond keeps both in
    // one scope.
    std::string& m_out;
    int m_peerPort;
    int m_localPort;
};

} // namespace

std::string Router::respond(std::string_view request, bool close, int peerPort) {
    std::string out;
    Exchange exchange(request, out, peerPort, m_localPort);
    bool closed = false;
    // For paths under /api/ the requested ranges are cleared, so API answers are sent whole.
    process_request(exchange, close, closed, [](httplib::Request& req) {
        if (req.path.starts_with("/api/"))
            req.ranges.clear();
    });
    return out;
}

std::vector<std::string> Router::methodsFor(const std::string& path) const {
    std::vector<std::string> methods;
    for (const auto& [method, table] : routeTables()) {
        // Only the first matching route of each table counts, so a method is listed once even when
        // several of its patterns match. The list follows the table order: GET, HEAD, POST, PUT,
        // PATCH, DELETE, OPTIONS.
        for (const auto& route : this->*table) {
            if (std::regex_match(path, route.first)) {
                methods.emplace_back(method);
                if (std::string_view(method) == "GET")
                    methods.emplace_back("HEAD");
                break;
            }
        }
    }
    return methods;
}
