/*
 * Parses the server's command line into a CommandLine that starts out filled with defaults. The
 * data folder follows the XDG rules, and the content and packs folders are fixed at build time. A
 * leading "link" word switches the action, and with it the options that are accepted: --data works
 * for both, --account only for link, and the rest only for serving. Every option is a flag
 * followed by one value. A failure returns nullopt with a message in error.
 */
#include "cli/options.h"

#include <cstdlib>
#include <string_view>

#ifndef TOVIRA_DEFAULT_CONTENT_DIR
#error "TOVIRA_DEFAULT_CONTENT_DIR must name the content folder"
#endif
#ifndef TOVIRA_DEFAULT_PACKS_DIR
#error "TOVIRA_DEFAULT_PACKS_DIR must name the folder the data build writes"
#endif

namespace {

// XDG_DATA_HOME comes first, then ~/.local/share. When neither variable is set and non-empty, a
// folder relative to the working directory is used. For example, HOME=/home/u with no
// XDG_DATA_HOME gives /home/u/.local/share/tovira-server.
std::filesystem::path defaultDataDir() {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg)
        return std::filesystem::path(xdg) / "tovira-server";
    if (const char* home = std::getenv("HOME"); home && *home)
        return std::filesystem::path(home) / ".local/share/tovira-server";
    return "tovira-data";
}

std::optional<long long> wholeNumber(std::string_view text, long long min, long long max) {
    // Only plain decimal digits are taken, at most 18 of them, so stoll can neither overflow nor
    // throw. Signs, spaces and empty text are refused.
    if (text.empty() || text.size() > 18 || text.find_first_not_of("0123456789") != std::string_view::npos)
        return std::nullopt;
    const long long value = std::stoll(std::string(text));
    // For example, "0" passes for --port, whose minimum is 0, but is refused for --read-limit,
    // whose minimum is 1.
    if (value < min || value > max)
        return std::nullopt;
    return value;
}

} // namespace

std::string usage() {
    return "usage: tovira-server [--port N] [--data DIR] [--content DIR] [--packs DIR] [--now TIME]\n"
           "                    [--read-limit N] [--coach-llm URL [--coach-llm-model NAME]]\n"
           "       tovira-server link [--data DIR] [--account ID]\n"
           "\n"
           "  --port N       port on 127.0.0.1 (default 8765; 0 picks a free one and prints it)\n"
           "  --data DIR     data folder: database and audio cache (default $XDG_DATA_HOME/tovira-server)\n"
           "  --content DIR  course content folder (default: the source tree's server/content)\n"
           "  --packs DIR    language data: the offline packs and the verb table (default: the build's)\n"
           "  --now TIME     pin the clock, e.g. 2025-03-17T10:00:00Z (for tests)\n"
           "  --read-limit N texts a day the reader analyses per account or address (default 50)\n"
           "  --coach-llm URL  an OpenAI-style chat endpoint for the coach, e.g. http://127.0.0.1:8080/v1\n"
           "                   (the scripted coach answers when it fails; without it, always)\n"
           "  --coach-llm-model NAME  the model named in its requests (default \"default\")\n"
           "  link           print a new pairing code for an account, as the bot answers /link\n"
           "  --account ID   the account to pair (needed when there are several)\n";
}

std::optional<CommandLine> parseCommandLine(int argc, const char* const* argv, std::string& error) {
    CommandLine line;
    line.dataDir = defaultDataDir();
    line.contentDir = TOVIRA_DEFAULT_CONTENT_DIR;
    line.packsDir = TOVIRA_DEFAULT_PACKS_DIR;
    int i = 1;
    // "link" counts only as the first argument; anywhere else it is an unknown option.
    if (argc > 1 && std::string_view(argv[1]) == "link") {
        line.action = CommandLine::Action::Link;
        i = 2;
    }
    for (; i < argc; ++i) {
        const std::string_view arg = argv[i];
        // Help ends parsing at once, and the arguments after it are not checked.
        if (arg == "--help" || arg == "-h") {
            line.action = CommandLine::Action::Help;
            return line;
        }
        // Every option needs a value after it, so a last word standing alone, whether a flag or a
        // stray word, ends parsing here.
        if (i + 1 >= argc) {
            error = "unknown option or missing value: " + std::string(arg);
            return std::nullopt;
        }
        // The value is taken here, so the loop's ++i moves on to the next flag.
        const std::string_view value = argv[++i];
        // The action is Serve unless "link" came first, because a Help request has already
        // returned.
        const bool serving = line.action == CommandLine::Action::Serve;
        if (arg == "--data") {
            line.dataDir = value;
        } else if (arg == "--port" && serving) {
            const auto port = wholeNumber(value, 0, 65535);
            if (!port) {
                error = "--port needs a number from 0 to 65535";
                return std::nullopt;
            }
            line.port = static_cast<int>(*port);
        } else if (arg == "--content" && serving) {
            line.contentDir = value;
        } else if (arg == "--packs" && serving) {
            line.packsDir = value;
        } else if (arg == "--now" && serving) {
            // If parseInstant cannot read the time, now stays empty, and that is reported.
            line.now = parseInstant(std::string(value));
            if (!line.now) {
                error = "--now needs a time like 2025-03-17T10:00:00Z";
                return std::nullopt;
            }
        } else if (arg == "--read-limit" && serving) {
            const auto limit = wholeNumber(value, 1, 1000000);
            if (!limit) {
                error = "--read-limit needs a number from 1 to 1000000";
                return std::nullopt;
            }
            line.readLimit = static_cast<int>(*limit);
        } else if (arg == "--coach-llm" && serving) {
            // Only the scheme is checked; the rest of the URL is kept as given.
            if (!value.starts_with("http://") && !value.starts_with("https://")) {
                error = "--coach-llm needs an http:// or https:// URL";
                return std::nullopt;
            }
            line.coachLlm = std::string(value);
        } else if (arg == "--coach-llm-model" && serving) {
            line.coachLlmModel = value;
        } else if (arg == "--account" && !serving) {
            // Account numbers start at 1, so zero and any non-number are refused.
            line.account = wholeNumber(value, 1, 1LL << 62);
            if (!line.account) {
                error = "--account needs an account number";
                return std::nullopt;
            }
        } else {
            error = "unknown option: " + std::string(arg);
            return std::nullopt;
        }
    }
    return line;
}
