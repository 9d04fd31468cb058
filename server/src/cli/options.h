#pragma once

#include "core/clock.h"
#include "storage/accounts.h"

#include <filesystem>
#include <optional>
#include <string>

// The command line: `tovira-server [--port N] [--data DIR] [--content DIR] [--packs DIR] [--now TIME]
// [--read-limit N] [--coach-llm URL [--coach-llm-model NAME]]`, or
// `tovira-server link [--data DIR] [--account ID]`.
struct CommandLine {
    enum class Action { Serve, Link, Help };
    Action action = Action::Serve;
    int port = 8765;
    std::filesystem::path dataDir;
    std::filesystem::path contentDir;
    std::filesystem::path packsDir;
    std::optional<Seconds> now;
    int readLimit = 50;                  // texts a day the reader analyses for one account or address
    std::optional<std::string> coachLlm; // a chat endpoint's base URL for the coach
    std::string coachLlmModel = "default";
    std::optional<AccountId> account;
};

// The parsed command line, or none with `error` set.
[[nodiscard]] std::optional<CommandLine> parseCommandLine(int argc, const char* const* argv,
                                                          std::string& error);
[[nodiscard]] std::string usage();
