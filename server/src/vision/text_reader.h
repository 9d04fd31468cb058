#pragma once

#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace tesseract {
class TessBaseAPI;
}

// Text from a photo through the packaged OCR engine, in this process, with its Portuguese and
// English data loaded once. A picture is checked before it is decoded: its header must name a
// size of at most 40 megapixels, so a small compressed file cannot unpack into gigabytes.
class TextReader {
public:
    TextReader(const std::filesystem::path& dataDir, std::vector<std::string>& warnings);
    ~TextReader();
    TextReader(const TextReader&) = delete;
    TextReader& operator=(const TextReader&) = delete;

    struct Refusal {
        int status;
        std::string message;
    };

    [[nodiscard]] bool ready() const { return m_api != nullptr; }
    // The text in the picture, trimmed (empty when there is none), or why it cannot be read.
    [[nodiscard]] std::variant<std::string, Refusal> read(std::string_view imageBytes) const;

private:
    std::unique_ptr<tesseract::TessBaseAPI> m_api;
    mutable std::mutex m_mutex;
};
