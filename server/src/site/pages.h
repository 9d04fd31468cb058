#pragma once

#include <string>

// The small website the app links to: what Tovira is, what this server keeps, and how to get a
// pairing code from it.
[[nodiscard]] std::string homePage();
[[nodiscard]] std::string privacyPage();
[[nodiscard]] std::string botPage();
