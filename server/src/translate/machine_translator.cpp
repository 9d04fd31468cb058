/*
 * Translates between Portuguese and English by running two Apertium pipelines in a row with
 * Spanish in the middle. The four pipelines are loaded together, once, on the first call to
 * translate. A pipeline that fails to load stays null, and its error is reported only when a
 * requested direction needs it.
 */
#include "translate/machine_translator.h"

void MachineTranslator::load() const {
    const auto pipeline = [this](const char* mode) {
        std::string error;
        auto loaded = ApertiumPipeline::load(m_modesDir / mode, error);
        // Only the first load failure is kept; later ones are dropped.
        if (!loaded && m_loadError.empty())
            m_loadError = error;
        return loaded;
    };
    m_ptEs = pipeline("pt-es.mode");
    m_esEn = pipeline("spa-eng.mode");
    m_enEs = pipeline("eng-spa.mode");
    m_esPt = pipeline("es-pt.mode");
}

std::optional<std::string> MachineTranslator::translate(std::string_view from, std::string_view to,
                                                        std::string_view text, std::string& error) const {
    // call_once runs load a single time even under concurrent calls. load does not throw, so a
    // missing engine is never loaded again.
    std::call_once(m_loaded, [this] { load(); });
    const ApertiumPipeline* first = nullptr;
    const ApertiumPipeline* second = nullptr;
    if (from == "pt" && to == "en") {
        first = m_ptEs.get();
        second = m_esEn.get();
    } else if (from == "en" && to == "pt") {
        first = m_enEs.get();
        second = m_esPt.get();
    } else {
        error = "no translation engine for " + std::string(from) + "->" + std::string(to);
        return std::nullopt;
    }
    if (!first || !second) {
        error = "the translation engine is not installed: " + m_loadError;
        return std::nullopt;
    }
    const auto spanish = first->translate(text);
    // If the first step fails, the second is skipped and the same error message is set.
    auto result = spanish ? second->translate(*spanish) : std::nullopt;
    if (!result)
        error = "the translation engine failed on this text";
    return result;
}
