#pragma once

#include "content/catalogue.h"
#include "core/json.h"
#include "reading/portuguese_analyser.h"
#include "storage/accounts.h"
#include "storage/database.h"
#include "translate/translation_service.h"

#include <optional>
#include <string>

// The reader's analysis of a Portuguese text: each distinct word with its dictionary form, a
// gloss, and where it stands in the learner's schedule.
class ReadingService {
public:
    ReadingService(const Catalogue& catalogue, Database& db, const PortugueseAnalyser& analyser,
                   const TranslationService& translation)
        : m_catalogue(catalogue)
        , m_db(db)
        , m_analyser(analyser)
        , m_translation(translation) {}

    // The ReadResult object; without an account every word is "new".
    [[nodiscard]] Json analyse(const std::string& text, std::optional<AccountId> account) const;
    [[nodiscard]] bool ready() const { return m_analyser.ready(); }

private:
    const Catalogue& m_catalogue;
    Database& m_db;
    const PortugueseAnalyser& m_analyser;
    const TranslationService& m_translation;
};
