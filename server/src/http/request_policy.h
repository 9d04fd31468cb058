#pragma once

#include <httplib.h>

#include <optional>
#include <string>
#include <string_view>

// Who may use this server: programs on this machine that address it as itself. A web page of
// another site is refused, whether its browser calls across sites or reaches this server
// through a name that resolves here (DNS rebinding).
struct PolicyRefusal {
    int status = 403;
    std::string message;
};

// The largest body of a photo or a recording.
inline constexpr size_t kUploadBodyBytes = 10 * 1000 * 1000;

// The largest body the request target takes: 10 MB for a photo or a recording, else
// `defaultBytes`. A larger one is refused before it is read.
[[nodiscard]] size_t maxBodyBytesFor(std::string_view target, size_t defaultBytes);
// The status of that refusal: 413 where an upload is expected, 400 elsewhere (a JSON request
// that large is malformed).
[[nodiscard]] int oversizeStatusFor(std::string_view target);

// A refusal for a request that must not reach its handler, or none.
[[nodiscard]] std::optional<PolicyRefusal> checkRequestPolicy(const httplib::Request& req, int port);
