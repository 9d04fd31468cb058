#pragma once

#include "core/json.h"
#include "language/language_data.h"
#include "reading/portuguese_analyser.h"
#include "translate/machine_translator.h"
#include "translate/portuguese_checker.h"

#include <optional>
#include <string>
#include <string_view>
#include <variant>

// The answer of the translate call: the translation, and for a learner's Portuguese its
// corrections, the Brazilian differences, the register and a word-by-word reading.
class TranslationService {
public:
    TranslationService(const LanguageData& language, const PortugueseAnalyser& analyser,
                       const PortugueseChecker& checker, const MachineTranslator& translator)
        : m_language(language)
        , m_analyser(analyser)
        , m_checker(checker)
        , m_translator(translator) {}

    struct Failure {
        int status;
        std::string message;
    };

    // `direction`: "pt->en" and the like with the codes pt, en and ru, or none to detect it.
    // `ui`: the interface language, which picks the other side of a detected Portuguese text.
    [[nodiscard]] std::variant<Json, Failure>
    translate(const std::string& text, std::optional<std::string> direction, const std::string& ui) const;

    // "pt", "en" or "ru" for a text: by its script, then by the words each word list knows.
    [[nodiscard]] std::string detectLanguage(std::string_view text) const;
    // A short gloss of one word from one language into another from the word lists; none
    // when they do not know it.
    [[nodiscard]] std::optional<std::string> glossWord(const std::string& word,
                                                       const std::vector<WordReading>& readings,
                                                       std::string_view from, std::string_view to) const;

private:
    [[nodiscard]] std::string wordByWord(const std::string& text, std::string_view from,
                                         std::string_view to) const;

    const LanguageData& m_language;
    const PortugueseAnalyser& m_analyser;
    const PortugueseChecker& m_checker;
    const MachineTranslator& m_translator;
};

// A parsed direction "pt->en": its two codes, or none when it is not two different ones of
// pt, en, ru.
[[nodiscard]] std::optional<std::pair<std::string, std::string>> parseDirection(std::string_view direction);
