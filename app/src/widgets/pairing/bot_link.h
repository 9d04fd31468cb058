#pragma once

namespace tovira::pairing {

// Opens the chat bot's link in another application.
void openBot();

} // namespace tovira::pairing
