/*
 * Builds the router that answers each request and wires it to the connection loop, which hands
 * every complete request to the lambda below on a worker thread. The router first runs the request
 * policy, then the matched route. Any status left without a body, and any thrown exception,
 * becomes a JSON error. bind records the bound port in m_port, which the policy check reads on
 * every request.
 */
#include "http/http_server.h"

#include "http/replies.h"
#include "http/request_policy.h"
#include "http/routes.h"

#include <iostream>

namespace {

constexpr const char* kHost = "127.0.0.1";
// Requests are small JSON objects; a card term or a sentence to speak is far below this.
constexpr size_t kMaxBodyBytes = 64 * 1024;
constexpr size_t kWorkerThreads = 8;
// The same idle time feeds the loop's Limits and the Keep-Alive header the router writes, so the
// two agree.
constexpr std::chrono::seconds kIdleKeepAlive{10};

// Texts for the failures the HTTP layer answers itself, before any handler runs.
std::string messageFor(int status) {
    // Statuses without a text of their own get a generic one, e.g. 503 gives "HTTP error 503".
    switch (status) {
    case 400:
        return "Bad request: the server could not read it";
    case 404:
        return "No such page or endpoint";
    case 414:
        return "The request address is too long";
    case 416:
        return "The requested range cannot be served";
    default:
        return "HTTP error " + std::to_string(status);
    }
}

// Only the idle time, body size and worker count differ from the Limits defaults. maxBodyBytes
// equals the router's payload limit set in the constructor.
ConnectionLoop::Limits loopLimits() {
    ConnectionLoop::Limits limits;
    limits.idle = kIdleKeepAlive;
    limits.maxBodyBytes = kMaxBodyBytes;
    limits.workers = kWorkerThreads;
    return limits;
}

} // namespace

// m_router is declared before m_loop, so it already exists when the loop is given the lambda that
// calls it.
HttpServer::HttpServer(AppContext& app)
    : m_loop([this](std::string_view request, bool close,
                    int peerPort) { return m_router.respond(request, close, peerPort); },
             loopLimits()) {
    m_router.set_payload_max_length(kMaxBodyBytes);
    // Only for the Keep-Alive header of answers: the loop closes idle connections itself.
    m_router.set_keep_alive_timeout(kIdleKeepAlive.count());
    m_router.set_keep_alive_max_count(1000000);
    // A refusal from checkRequestPolicy is answered as a JSON error and no route runs; no refusal
    // lets routing go on.
    m_router.set_pre_routing_handler([this](const httplib::Request& req, httplib::Response& res) {
        const auto refusal = checkRequestPolicy(req, m_port);
        if (!refusal)
            return httplib::Server::HandlerResponse::Unhandled;
        sendError(res, refusal->status, refusal->message);
        return httplib::Server::HandlerResponse::Handled;
    });

    // Every failure answers JSON with an "error" text the app can show as it is.
    const httplib::Server::HandlerWithResponse jsonErrors = [this](const httplib::Request& req,
                                                                   httplib::Response& res) {
        // The router's own 413 for an over-limit body is answered as 400 with the limit in KiB: 64
        // * 1024 / 1024 gives "at most 64 KiB".
        if (res.status == 413) {
            sendError(res, 400,
                      "The request body is too large (at most " + std::to_string(kMaxBodyBytes / 1024) +
                          " KiB)");
            return httplib::Server::HandlerResponse::Handled;
        }
        // A body that is already set means a handler wrote its own answer, so it is kept.
        if (!res.body.empty())
            return httplib::Server::HandlerResponse::Unhandled;
        // No route took the request: when one takes the path with another method, say which.
        if (res.status == 404) {
            // Example: POST on a GET-only path gets 405, "Allow: GET" and "POST is not allowed on
            // /path (allowed: GET)"; several methods join as "GET, POST".
            const auto methods = m_router.methodsFor(req.path);
            if (!methods.empty()) {
                std::string allow;
                for (const auto& method : methods)
                    allow += (allow.empty() ? "" : ", ") + method;
                res.set_header("Allow", allow);
                sendError(res, 405,
                          req.method + " is not allowed on " + req.path + " (allowed: " + allow + ")");
                return httplib::Server::HandlerResponse::Handled;
            }
        }
        sendError(res, res.status, messageFor(res.status));
        return httplib::Server::HandlerResponse::Handled;
    };
    m_router.set_error_handler(jsonErrors);
    m_router.set_exception_handler([](const httplib::Request& req, httplib::Response& res,
                                      std::exception_ptr error) {
        // Rethrowing recovers what() from std exceptions, and anything else keeps "unknown error".
        // The text goes only to stderr, while the client always gets the same 500 message.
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

    addAccountRoutes(m_router, app);
    addDeckRoutes(m_router, app);
    addReviewRoutes(m_router, app);
    addDictionaryRoutes(m_router, app);
    addStatsRoutes(m_router, app);
    addSpeechRoutes(m_router, app);
    addSiteRoutes(m_router);
    addTranslateRoutes(m_router, app);
    addReadRoutes(m_router, app);
    addCoachRoutes(m_router, app);
    addVisionRoutes(m_router, app);
    addTranscribeRoutes(m_router, app);
}

std::variant<int, std::string> HttpServer::bind(int port) {
    auto bound = m_loop.listen(kHost, port);
    if (const int* p = std::get_if<int>(&bound)) {
        m_port = *p;
        m_router.setLocalPort(*p);
    }
    return bound;
}

void HttpServer::run() {
    m_loop.run();
}

void HttpServer::stop() {
    m_loop.stop();
}
