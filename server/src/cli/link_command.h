#pragma once

#include "cli/options.h"

// `tovira-server link`: prints a new pairing code (a device token) for an account, the way the
// bot answers /link. Without --account it takes the only account, or makes one when there is
// none. Returns the process exit code.
int runLink(const CommandLine& line);
