#pragma once

#include <string>
#include <string_view>

// Device tokens are random version-4 UUIDs (122 random bits). Only their SHA-256 is stored: a
// token has too much entropy for a salt or a slow hash to add anything, and a leaked database
// then holds nothing that opens an account.
[[nodiscard]] std::string newDeviceToken();
[[nodiscard]] std::string tokenHash(std::string_view token);
// `bytes` random bytes from the system's generator, in lower-case hex.
[[nodiscard]] std::string randomHex(size_t bytes);
