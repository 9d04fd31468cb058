#include "http/http_server.h"

#include "http/replies.h"
#include "http/routes.h"

#include <iostream>

namespace {

constexpr const char* kHost = "127.0.0.1";
// Requests are small JSON objects; a card term or a sentence to speak is far below this.
constexpr size_t kMaxBodyBytes = 64 * 1024;
constexpr size_t kWorkerThreads = 16;
// A busy client keeps its connection: a forced reconnect costs its next request far more than
// the worker it holds (idle connections still close after a second).
constexpr size_t kKeepAliveRequests = 1000000;
constexpr time_t kKeepAliveSeconds = 1;

// Texts for the failures the HTTP layer answers itself, before any handler runs.
std::string messageFor(int status) {
    switch (status) {
    case 400:
        return "Bad request: the server could not read it";
    case 404:
        return "No such page or endpoint";
    case 414:
        return "The request address is too long";
    default:
        return "HTTP error " + std::to_string(status);
    }
}

} // namespace

HttpServer::HttpServer(AppContext& app) {
    m_server.new_task_queue = [] { return new httplib::ThreadPool(kWorkerThreads); };
    m_server.set_payload_max_length(kMaxBodyBytes);
    m_server.set_keep_alive_max_count(kKeepAliveRequests);
    // An idle connection holds a worker, and stopping waits for it: keep the wait short.
    m_server.set_keep_alive_timeout(kKeepAliveSeconds);
    // Headers and body go out in separate writes; without this each answer waits on a delayed ACK.
    m_server.set_tcp_nodelay(true);

    // Every failure answers JSON with an "error" text the app can show as it is.
    const httplib::Server::HandlerWithResponse jsonErrors = [](const httplib::Request&,
                                                               httplib::Response& res) {
        if (res.status == 413) {
            sendError(res, 400,
                      "The request body is too large (at most " + std::to_string(kMaxBodyBytes / 1024) +
                          " KiB)");
            return httplib::Server::HandlerResponse::Handled;
        }
        if (!res.body.empty())
            return httplib::Server::HandlerResponse::Unhandled;
        sendError(res, res.status, messageFor(res.status));
        return httplib::Server::HandlerResponse::Handled;
    };
    m_server.set_error_handler(jsonErrors);
    m_server.set_exception_handler([](const httplib::Request& req, httplib::Response& res,
                                      std::exception_ptr error) {
        std::string what = "unknown error";
        try {
            std::rethrow_exception(error);
        } catch (const std::exception& e) {
            what = e.what();
        } catch (...) {
        }
        std::cerr << "tovira-server: " << req.method << " " << req.path << " failed: " << what << std::endl;
        sendError(res, 500, "Internal server error");
    });

    addAccountRoutes(m_server, app);
    addDeckRoutes(m_server, app);
    addReviewRoutes(m_server, app);
    addDictionaryRoutes(m_server, app);
    addStatsRoutes(m_server, app);
    addSpeechRoutes(m_server, app);
    addSiteRoutes(m_server);
    addUnavailableRoutes(m_server, app);
}

std::optional<int> HttpServer::bind(int port) {
    if (port == 0) {
        const int bound = m_server.bind_to_any_port(kHost);
        return bound > 0 ? std::optional<int>(bound) : std::nullopt;
    }
    return m_server.bind_to_port(kHost, port) ? std::optional<int>(port) : std::nullopt;
}

void HttpServer::run() {
    m_server.listen_after_bind();
}

void HttpServer::stop() {
    m_server.stop();
}
