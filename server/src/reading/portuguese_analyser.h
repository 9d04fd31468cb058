#pragma once

#include "translate/apertium_pipeline.h"

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

// One reading of a word: its dictionary form, its first tag (the part of speech) and its gender.
struct WordReading {
    std::string lemma;
    std::string pos;
    std::string gender; // "m", "f", or empty when the reading has neither (or both)
};

// One word of a text as the analyser split it, with every reading it found (none: unknown).
struct AnalysedWord {
    std::string surface;
    std::vector<WordReading> readings;
};

// Apertium's European Portuguese morphological analyser, in this process: splits a text into
// words (multi-word units such as "por favor" stay one) and gives each its readings.
class PortugueseAnalyser {
public:
    PortugueseAnalyser(const std::filesystem::path& dictionary, std::vector<std::string>& warnings);

    [[nodiscard]] bool ready() const { return m_analyser != nullptr; }
    // The words of the text; empty when the analyser is missing.
    [[nodiscard]] std::vector<AnalysedWord> analyse(std::string_view text) const;

private:
    std::unique_ptr<ApertiumPipeline> m_analyser;
};

// The lexical units of an analyser's stream ("^casas/casa<n><f><pl>/casar<vblex>...$").
[[nodiscard]] std::vector<AnalysedWord> parseAnalysis(std::string_view stream);
