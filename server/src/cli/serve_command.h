#pragma once

#include "cli/options.h"

// Runs the server until SIGINT or SIGTERM. Prints "listening on http://127.0.0.1:PORT" once it
// accepts connections, and "card audio ready" when the content's audio is all made. Returns the
// process exit code.
int runServe(const CommandLine& line);
