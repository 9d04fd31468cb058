#pragma once

#include <optional>
#include <string>
#include <string_view>

// The bytes of standard Base64 text (with or without padding; blanks and line breaks between
// groups allowed, as some encoders wrap lines); none for any other character or a cut group.
[[nodiscard]] std::optional<std::string> decodeBase64(std::string_view text);
