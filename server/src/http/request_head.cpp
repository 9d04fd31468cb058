/*
 * Reads an HTTP/1.x request head in two stages. HeadScanner::scan is called each time bytes arrive
 * on the same growing buffer and only finds where the head ends. It refuses early when a line, the
 * field count or the whole head grows past the head_limits, and keeps its position so each call
 * looks only at new bytes. Once the head is complete, parseRequestHead splits its bytes into
 * lines, checks the request line and each field, then reads the framing fields into the
 * RequestHead.
 */
#include "http/request_head.h"

#include <algorithm>
#include <cctype>

using namespace head_limits;

namespace {

// Compares ASCII case-insensitively; the size check comes first, so std::equal never reads past b.
bool sameName(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

// Token characters of field names: letters, digits and these symbols. A space is not among them,
// so "Host : x" refuses.
bool isTokenChar(char c) {
    static constexpr std::string_view kExtra = "!#$%&'*+-.^_`|~";
    return std::isalnum(static_cast<unsigned char>(c)) || kExtra.find(c) != std::string_view::npos;
}

std::string_view trimBlanks(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t'))
        text.remove_suffix(1);
    return text;
}

std::string lower(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// Splits the head into lines, each without its CR LF (a bare LF is taken as a line end too).
std::vector<std::string_view> linesOf(std::string_view head) {
    std::vector<std::string_view> lines;
    while (!head.empty()) {
        const size_t end = head.find('\n');
        std::string_view line = head.substr(0, end);
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        lines.push_back(line);
        if (end == std::string_view::npos)
            break;
        head.remove_prefix(end + 1);
    }
    // Closing and leading blank lines are dropped: "\r\nGET / HTTP/1.1\r\nHost: a\r\n\r\n" gives
    // "GET / HTTP/1.1" and "Host: a".
    while (!lines.empty() && lines.back().empty())
        lines.pop_back();
    const auto firstText = std::find_if(lines.begin(), lines.end(), [](auto line) { return !line.empty(); });
    lines.erase(lines.begin(), firstText);
    return lines;
}

std::optional<HeadRefusal> readRequestLine(std::string_view line, RequestHead& head) {
    const size_t first = line.find(' ');
    // Exactly two spaces are required. In "GET /x HTTP/1.1" they sit at 3 and 6, giving target
    // substr(4, 2) = "/x". A third space or a missing second space refuses.
    const size_t second = first == std::string_view::npos ? first : line.find(' ', first + 1);
    if (second == std::string_view::npos || line.find(' ', second + 1) != std::string_view::npos)
        return HeadRefusal{400, "Bad request: the request line is malformed"};
    head.method = line.substr(0, first);
    head.target = line.substr(first + 1, second - first - 1);
    head.version = line.substr(second + 1);
    // Methods are 1 to 16 uppercase ASCII letters. A target starts with '/' or is exactly "*" and
    // holds only visible ASCII, so spaces, control bytes and bytes above 0x7e refuse whatever the
    // signedness of char.
    const bool methodOk =
        !head.method.empty() && head.method.size() <= 16 &&
        std::all_of(head.method.begin(), head.method.end(), [](char c) { return c >= 'A' && c <= 'Z'; });
    const bool targetOk =
        (head.target.starts_with('/') || head.target == "*") &&
        std::all_of(head.target.begin(), head.target.end(), [](char c) { return c > 0x20 && c < 0x7f; });
    if (!methodOk || !targetOk)
        return HeadRefusal{400, "Bad request: the request line is malformed"};
    // A well-formed line with another version gets 505 rather than 400.
    if (head.version != "HTTP/1.1" && head.version != "HTTP/1.0")
        return HeadRefusal{505, "Only HTTP/1.0 and HTTP/1.1 are spoken here"};
    return std::nullopt;
}

std::optional<HeadRefusal> readField(std::string_view line, RequestHead& head) {
    const size_t colon = line.find(':');
    const std::string_view name = line.substr(0, colon);
    if (colon == std::string_view::npos || name.empty() ||
        !std::all_of(name.begin(), name.end(), isTokenChar))
        return HeadRefusal{400, "Bad request: a header field is malformed"};
    const std::string_view value = trimBlanks(line.substr(colon + 1));
    // Tab is the only control byte a value may hold; bytes from 0x80 up pass.
    for (const char c : value) {
        if (c == '\0')
            return HeadRefusal{400, "Bad request: a header value holds a NUL byte"};
        const auto byte = static_cast<unsigned char>(c);
        if ((byte < 0x20 && c != '\t') || byte == 0x7f)
            return HeadRefusal{400, "Bad request: a header value holds a control character"};
    }
    // Fields keep their arrival order and the name's original case; lookups compare names without
    // case.
    head.fields.emplace_back(name, value);
    return std::nullopt;
}

// The fields whose meaning this layer acts on: body length, 100-continue, keep-alive.
std::optional<HeadRefusal> readFraming(RequestHead& head) {
    size_t lengths = 0;
    size_t hosts = 0;
    // Keep-alive starts from the version (on for 1.1, off for 1.0) until a Connection field
    // changes it.
    head.keepAlive = head.version == "HTTP/1.1";
    for (const auto& [name, value] : head.fields) {
        if (sameName(name, "content-length")) {
            if (++lengths > 1)
                return HeadRefusal{400, "Bad request: Content-Length is given more than once"};
            // A second Content-Length refuses even when it repeats the same number. At most 15
            // digits keeps the value below 10^15, so std::stoull cannot overflow or throw here.
            if (value.empty() || value.size() > 15 ||
                !std::all_of(value.begin(), value.end(), [](char c) { return c >= '0' && c <= '9'; }))
                return HeadRefusal{400, "Bad request: Content-Length must be a whole number of bytes"};
            head.contentLength = std::stoull(value);
        } else if (sameName(name, "transfer-encoding")) {
            // Any Transfer-Encoding refuses, so a body's length comes only from Content-Length.
            return HeadRefusal{411, "Send the request body with a Content-Length"};
        } else if (sameName(name, "host")) {
            if (++hosts > 1)
                return HeadRefusal{400, "Bad request: Host is given more than once"};
        } else if (sameName(name, "expect")) {
            if (!sameName(value, "100-continue"))
                return HeadRefusal{417, "Only \"Expect: 100-continue\" is understood"};
            head.expectContinue = true;
        } else if (sameName(name, "connection")) {
            // Matches substrings of the lowered value with close checked first, so "keep-alive,
            // close" turns keep-alive off. A later Connection field overrides an earlier one.
            const std::string tokens = lower(value);
            if (tokens.find("close") != std::string::npos)
                head.keepAlive = false;
            else if (tokens.find("keep-alive") != std::string::npos)
                head.keepAlive = true;
        }
    }
    return std::nullopt;
}

} // namespace

std::optional<std::string_view> RequestHead::field(std::string_view name) const {
    for (const auto& [key, value] : fields) {
        if (sameName(key, name))
            return value;
    }
    return std::nullopt;
}

// Rebuilds the head in field order, leaving out every field whose name matches one in `dropped`
// without case, and ends it with the empty line.
std::string RequestHead::serialise(const std::vector<std::string_view>& dropped) const {
    std::string out = method + " " + target + " " + version + "\r\n";
    for (const auto& [name, value] : fields) {
        if (std::none_of(dropped.begin(), dropped.end(),
                         [&](std::string_view d) { return sameName(d, name); }))
            out += name + ": " + value + "\r\n";
    }
    out += "\r\n";
    return out;
}

HeadScanner::State HeadScanner::refuse(int status, std::string message) {
    m_refusal = HeadRefusal{status, std::move(message)};
    return State::Refused;
}

HeadScanner::State HeadScanner::scan(std::string_view received) {
    // Scanning stops one byte past kMaxHeadBytes, so input without line ends costs bounded work.
    // m_pos carries over between calls, so earlier bytes are not read again.
    const size_t end = std::min(received.size(), kMaxHeadBytes + 1);
    for (; m_pos < end; ++m_pos) {
        if (received[m_pos] != '\n')
            continue;
        // Line length excludes a closing CR. An empty line ends the head only after a non-empty
        // line, and m_headLength then points just past its LF.
        size_t length = m_pos - m_lineStart;
        if (length > 0 && received[m_pos - 1] == '\r')
            --length;
        if (length == 0 && m_lines > 0) {
            m_headLength = m_pos + 1;
            return State::Complete;
        }
        if (length > kMaxLineBytes)
            return refuse(m_lines == 0 ? 414 : 431,
                          m_lines == 0 ? "The request address is too long" : "A header field is too long");
        // Blank lines before a request are left over from a previous body; skip them.
        if (length > 0)
            ++m_lines;
        // m_lines includes the request line, hence kMaxFields + 1.
        if (m_lines > kMaxFields + 1)
            return refuse(431, "Too many header fields (at most " + std::to_string(kMaxFields) + ")");
        m_lineStart = m_pos + 1;
    }
    // An unfinished line already past the limit refuses now instead of waiting for its LF.
    if (m_pos - m_lineStart > kMaxLineBytes) {
        if (m_lines == 0)
            return refuse(414, "The request address is too long");
        return refuse(431, "A header field is too long");
    }
    if (m_pos > kMaxHeadBytes)
        return refuse(431, "The request header is too large (at most " +
                               std::to_string(kMaxHeadBytes / 1024) + " KiB)");
    return State::More;
}

std::variant<RequestHead, HeadRefusal> parseRequestHead(std::string_view bytes) {
    const std::vector<std::string_view> lines = linesOf(bytes);
    RequestHead head;
    if (lines.empty())
        return HeadRefusal{400, "Bad request: the request line is malformed"};
    if (auto refusal = readRequestLine(lines.front(), head))
        return *refusal;
    for (size_t i = 1; i < lines.size(); ++i) {
        // A CR left inside a line after linesOf removed its closing one refuses rather than being
        // read as a line end.
        if (lines[i].find('\r') != std::string_view::npos)
            return HeadRefusal{400, "Bad request: a header field is malformed"};
        if (auto refusal = readField(lines[i], head))
            return *refusal;
    }
    if (auto refusal = readFraming(head))
        return *refusal;
    return head;
}
