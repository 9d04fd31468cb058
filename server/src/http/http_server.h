#pragma once

#include "http/app_context.h"
#include "http/connection_loop.h"
#include "http/router.h"

#include <string>
#include <variant>

// The HTTP side: every route, the JSON shape of every error, and the limits that keep bad
// input cheap. Listens on 127.0.0.1 only.
class HttpServer {
public:
    explicit HttpServer(AppContext& app);

    // Listens on 127.0.0.1:`port` (0 picks a free port); the port, or why it cannot.
    [[nodiscard]] std::variant<int, std::string> bind(int port);
    // Serves until stop() is called.
    void run();
    void stop();

private:
    Router m_router;
    ConnectionLoop m_loop;
    int m_port = 0;
};
