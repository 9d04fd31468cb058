#pragma once

#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// One packaged Apertium translation mode (a `.mode` file: a chain of stages) run inside this
// process. Every stage's data is loaded once; a translation feeds the text through the stages
// in memory. The stages keep state between calls, so one translation runs at a time.
class ApertiumPipeline {
public:
    class Stage;

    ApertiumPipeline(const ApertiumPipeline&) = delete;
    ApertiumPipeline& operator=(const ApertiumPipeline&) = delete;
    ~ApertiumPipeline();

    // The mode's stages loaded; none with `error` set when the file is missing or names a
    // stage that has no library form here.
    [[nodiscard]] static std::unique_ptr<ApertiumPipeline> load(const std::filesystem::path& modeFile,
                                                                std::string& error);
    // A morphological analyser alone (one compiled dictionary, read with dictionary case).
    [[nodiscard]] static std::unique_ptr<ApertiumPipeline> analyser(const std::filesystem::path& dictionary,
                                                                    std::string& error);

    // The translation of plain text; none when a stage fails.
    [[nodiscard]] std::optional<std::string> translate(std::string_view text) const;
    // The stream after the first `stageCount` stages, for an input stream.
    [[nodiscard]] std::optional<std::string> run(std::string_view stream, size_t stageCount) const;

private:
    ApertiumPipeline() = default;
    static std::unique_ptr<ApertiumPipeline> load(const std::vector<std::string>& command,
                                                  std::string& error);

    std::vector<std::unique_ptr<Stage>> m_stages;
    mutable std::mutex m_mutex;
};

// Plain text escaped for an Apertium stream, and a stream's output made plain text again.
[[nodiscard]] std::string escapeForApertium(std::string_view text);
[[nodiscard]] std::string unescapeFromApertium(std::string_view stream);
