/*
 * Parses the command line and dispatches to help, link or serve, turning their result into the
 * exit code.
 */
#include "cli/link_command.h"
#include "cli/options.h"
#include "cli/serve_command.h"

#include <exception>
#include <iostream>

int main(int argc, char** argv) {
    std::string error;
    const auto line = parseCommandLine(argc, argv, error);
    if (!line) {
        std::cerr << "tovira-server: " << error << "\n\n" << usage();
        return 2;
    }
    try {
        switch (line->action) {
        case CommandLine::Action::Help:
            std::cout << usage();
            return 0;
        case CommandLine::Action::Link:
            return runLink(*line);
        case CommandLine::Action::Serve:
            return runServe(*line);
        }
    } catch (const std::exception& e) {
        std::cerr << "tovira-server: " << e.what() << "\n";
    }
    // Reached when a command throws (its message printed) or when no case returns; both exit 1,
    // while a bad command line exits 2.
    return 1;
}
