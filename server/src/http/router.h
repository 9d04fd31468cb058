#pragma once

#include <httplib.h>

#include <string>
#include <string_view>
#include <vector>

// cpp-httplib's router, with every route of the API registered on it as usual, answering the
// complete requests that the connection loop hands over instead of reading sockets itself.
class Router : public httplib::Server {
public:
    void setLocalPort(int port) { m_localPort = port; }

    // The bytes that answer `request` (its head and whole body).
    [[nodiscard]] std::string respond(std::string_view request, bool close, int peerPort);

    // The methods that some route takes on `path` ("GET" brings "HEAD"); empty when none does.
    [[nodiscard]] std::vector<std::string> methodsFor(const std::string& path) const;

private:
    int m_localPort = 0;
};
