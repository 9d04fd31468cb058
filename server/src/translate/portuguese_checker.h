#pragma once

#include "reading/portuguese_analyser.h"

#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class Hunspell;

struct Correction {
    std::string wrong, right, why;
};

// A place where Brazil says it differently: the European form, the Brazilian one, the meaning.
struct BrDiff {
    std::string pt, br, gloss;
};

struct CheckResult {
    std::string corrected;
    std::vector<Correction> corrections;
    std::vector<BrDiff> brDiff;
    std::optional<std::string> registerName; // "formal", "informal"
};

// Checks a learner's European Portuguese: Brazilian usage from our table (and the Brazilian
// continuous, "estou fazendo"), spellings from before the 1990 agreement, and misspellings
// through the European Portuguese spelling checker; also the register of the forms of address.
class PortugueseChecker {
public:
    // `usageTable`: the Brazilian usage table; `dictionary`: the checker's files without
    // their .aff/.dic ending. Missing files leave the checker without that part, with a warning.
    // The analyser gives the gender of each European form, for the article before it.
    PortugueseChecker(const std::filesystem::path& usageTable, const std::filesystem::path& dictionary,
                      const PortugueseAnalyser& analyser, std::vector<std::string>& warnings);
    ~PortugueseChecker();
    PortugueseChecker(const PortugueseChecker&) = delete;
    PortugueseChecker& operator=(const PortugueseChecker&) = delete;

    [[nodiscard]] CheckResult check(std::string_view text) const;
    [[nodiscard]] size_t usagePairs() const { return m_usage.size(); }

private:
    struct Usage {
        std::string pt, gloss;
        bool correct = true; // false: only pointed out, as it is not wrong in Portugal
        std::string gender;  // of the European form: "m", "f", or empty when it is no noun or unknown
    };
    [[nodiscard]] bool spelledRight(const std::string& word) const;
    [[nodiscard]] std::optional<Correction> spellingOf(const std::string& word) const;

    std::map<std::string, Usage> m_usage; // Brazilian phrase in lower case → its European form
    size_t m_longestPhrase = 1;
    std::unique_ptr<Hunspell> m_hunspell;
    mutable std::mutex m_hunspellMutex;
};
