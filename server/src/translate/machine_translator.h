#pragma once

#include "translate/apertium_pipeline.h"

#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

// English ↔ European Portuguese through Apertium's packaged engines. Debian has no direct
// pair, so both ways go through Spanish (eng-spa with es-pt, pt-es with spa-eng): the Catalan
// pair needs constraint-grammar and separable-word stages that have no library form here.
// The four engines load on first use, once.
class MachineTranslator {
public:
    explicit MachineTranslator(std::filesystem::path modesDir)
        : m_modesDir(std::move(modesDir)) {}

    // The translation from "pt" to "en" or back; none for another pair or when an engine is
    // missing (`error` says which).
    [[nodiscard]] std::optional<std::string> translate(std::string_view from, std::string_view to,
                                                       std::string_view text, std::string& error) const;

private:
    void load() const;

    std::filesystem::path m_modesDir;
    mutable std::once_flag m_loaded;
    mutable std::unique_ptr<ApertiumPipeline> m_ptEs, m_esEn, m_enEs, m_esPt;
    mutable std::string m_loadError;
};
