#pragma once

#include <httplib.h>

#include <optional>
#include <string>

// Who may use this server: programs on this machine that address it as itself. A web page of
// another site is refused, whether its browser calls across sites or reaches this server
// through a name that resolves here (DNS rebinding).
struct PolicyRefusal {
    int status = 403;
    std::string message;
};

// A refusal for a request that must not reach its handler, or none.
[[nodiscard]] std::optional<PolicyRefusal> checkRequestPolicy(const httplib::Request& req, int port);
