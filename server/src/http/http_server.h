#pragma once

#include "http/app_context.h"

#include <httplib.h>

#include <optional>

// The HTTP side: every route, the JSON shape of every error, and the limits that keep bad
// input cheap. Listens on 127.0.0.1 only.
class HttpServer {
public:
    explicit HttpServer(AppContext& app);

    // Binds 127.0.0.1:`port` (0 picks a free port) and gives the port, or none.
    [[nodiscard]] std::optional<int> bind(int port);
    // Serves until stop() is called.
    void run();
    void stop();

private:
    httplib::Server m_server;
};
