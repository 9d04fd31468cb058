/*
 * Decides, from the request head alone, which requests may reach a handler and how large a body
 * each target may send. checkRequestPolicy checks the Host field, then any Origin, then the media
 * type of POST bodies under /api/, and returns the first refusal it finds. maxBodyBytesFor and
 * oversizeStatusFor both go through takesUpload, so the size limit and its status agree on which
 * targets take uploads.
 */
#include "http/request_policy.h"

#include <algorithm>
#include <cctype>

namespace {

// The one endpoint whose body is a file upload rather than a JSON object.
constexpr std::string_view kUploadPath = "/api/transcribe";

std::string lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

std::string mediaTypeOf(const httplib::Request& req) {
    std::string type = req.get_header_value("Content-Type");
    // Drops any parameters and the space around the type, then lowercases it, so
    // "Multipart/Form-Data; boundary=x" becomes "multipart/form-data"; an absent field gives an
    // empty type.
    type = type.substr(0, type.find(';'));
    const auto blank = [](unsigned char c) { return std::isspace(c) != 0; };
    type.erase(type.begin(), std::find_if_not(type.begin(), type.end(), blank));
    type.erase(std::find_if_not(type.rbegin(), type.rend(), blank).base(), type.end());
    return lower(type);
}

bool takesUpload(std::string_view target) {
    // The query is cut off first, so "/api/transcribe?lang=pt" still counts as an upload.
    const std::string_view path = target.substr(0, target.find('?'));
    return path == kUploadPath || path == "/api/vision";
}

} // namespace

size_t maxBodyBytesFor(std::string_view target, size_t defaultBytes) {
    return takesUpload(target) ? kUploadBodyBytes : defaultBytes;
}

int oversizeStatusFor(std::string_view target) {
    return takesUpload(target) ? 413 : 400;
}

std::optional<PolicyRefusal> checkRequestPolicy(const httplib::Request& req, int port) {
    const std::string ownHosts[] = {"127.0.0.1:" + std::to_string(port), "localhost:" + std::to_string(port)};
    const std::string host = lower(req.get_header_value("Host"));
    // A request without Host reads as an empty string, which matches neither name and gets 421.
    if (std::find(std::begin(ownHosts), std::end(ownHosts), host) == std::end(ownHosts))
        return PolicyRefusal{421, "This server answers only as 127.0.0.1:" + std::to_string(port) +
                                      " or localhost:" + std::to_string(port)};
    if (req.has_header("Origin")) {
        const std::string origin = lower(req.get_header_value("Origin"));
        // The Origin is lowercased like the Host, and checked only when the field is sent.
        if (origin != "http://" + ownHosts[0] && origin != "http://" + ownHosts[1])
            return PolicyRefusal{403, "Requests from other web sites are refused"};
    }
    if (req.method == "POST" && req.path.starts_with("/api/")) {
        const bool upload = req.path == kUploadPath;
        const std::string expected = upload ? "multipart/form-data" : "application/json";
        if (mediaTypeOf(req) != expected)
            return PolicyRefusal{415, "Send the request body as " + expected + " (Content-Type: " + expected +
                                          ")"};
    }
    return std::nullopt;
}
