#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

// The start line and header fields of one HTTP/1.x request, read strictly: anything a
// well-behaved client never sends is refused with a status and a text, before any handler runs.
struct RequestHead {
    std::string method;
    std::string target;
    std::string version; // "HTTP/1.0" or "HTTP/1.1"
    std::vector<std::pair<std::string, std::string>> fields;
    size_t contentLength = 0;
    bool expectContinue = false;
    bool keepAlive = true;

    // The value of the one field named `name` (any case), or none.
    [[nodiscard]] std::optional<std::string_view> field(std::string_view name) const;
    // The head again, in the form the router reads, without the fields named in `dropped`.
    [[nodiscard]] std::string serialise(const std::vector<std::string_view>& dropped) const;
};

struct HeadRefusal {
    int status = 400;
    std::string message;
};

namespace head_limits {
constexpr size_t kMaxHeadBytes = 64 * 1024;
constexpr size_t kMaxFields = 100;
constexpr size_t kMaxLineBytes = 8 * 1024;
} // namespace head_limits

// Watches a head arrive, byte by byte if need be, with constant work per byte: it finds the
// blank line that ends the head and refuses a head that breaks a limit as soon as it does.
class HeadScanner {
public:
    enum class State { More, Complete, Refused };

    // `received` is the connection's input so far, starting at the head's first byte; each
    // call passes the same bytes, possibly with more at the end.
    State scan(std::string_view received);
    // After Complete: the head's length, its blank line included.
    [[nodiscard]] size_t headLength() const { return m_headLength; }
    // After Refused: why.
    [[nodiscard]] const HeadRefusal& refusal() const { return m_refusal; }

private:
    State refuse(int status, std::string message);

    size_t m_pos = 0;
    size_t m_lineStart = 0;
    size_t m_lines = 0;
    size_t m_headLength = 0;
    HeadRefusal m_refusal;
};

// Reads a complete head: the bytes that HeadScanner found, blank line included.
[[nodiscard]] std::variant<RequestHead, HeadRefusal> parseRequestHead(std::string_view head);
