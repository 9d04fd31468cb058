/*
 * Runs Apertium's analyser on escaped text and parses its stream of ^surface/reading/...$ units
 * into words, each reading reduced to lemma, first tag and gender.
 */
#include "reading/portuguese_analyser.h"

namespace {

// Splits at the unescaped `separator`, keeping escapes for unescapeFromApertium.
std::vector<std::string> splitUnescaped(std::string_view text, char separator) {
    // Starts with one empty part, so even empty text yields a front element; "a\/b/c" splits at
    // '/' into "a\/b" and "c".
    std::vector<std::string> parts(1);
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\\' && i + 1 < text.size()) {
            parts.back() += text.substr(i, 2);
            ++i;
        } else if (text[i] == separator) {
            parts.emplace_back();
        } else {
            parts.back() += text[i];
        }
    }
    return parts;
}

WordReading readingOf(std::string_view analysis) {
    // A word with a joined clitic ("dá-me": dar<vblex>...+me<prn>) is read by its first part.
    analysis = analysis.substr(0, analysis.find('+'));
    WordReading reading;
    // The lemma is everything before the first tag; with no tag at all the whole text is the
    // lemma, and pos and gender stay empty.
    const size_t tag = analysis.find('<');
    reading.lemma = unescapeFromApertium(analysis.substr(0, tag));
    if (tag != std::string_view::npos) {
        const size_t close = analysis.find('>', tag);
        if (close != std::string_view::npos)
            reading.pos = std::string(analysis.substr(tag + 1, close - tag - 1));
        if (analysis.find("<m>", tag) != std::string_view::npos)
            reading.gender = "m";
        else if (analysis.find("<f>", tag) != std::string_view::npos)
            reading.gender = "f";
    }
    return reading;
}

} // namespace

std::vector<AnalysedWord> parseAnalysis(std::string_view stream) {
    std::vector<AnalysedWord> words;
    size_t i = 0;
    while (i < stream.size()) {
        // Outside a unit an escaped character is skipped as a pair, so an escaped '^' opens
        // nothing; plain text between units is ignored.
        if (stream[i] == '\\') {
            i += 2;
            continue;
        }
        if (stream[i] != '^') {
            ++i;
            continue;
        }
        size_t end = i + 1;
        // Finds the unescaped '$'; an escape at the very end can carry end one past the stream,
        // hence the min below, and a missing '$' makes the unit run to the end.
        while (end < stream.size() && stream[end] != '$')
            end += stream[end] == '\\' ? 2 : 1;
        const auto parts = splitUnescaped(stream.substr(i + 1, std::min(end, stream.size()) - i - 1), '/');
        AnalysedWord word;
        word.surface = unescapeFromApertium(parts.front());
        for (size_t p = 1; p < parts.size(); ++p)
            if (!parts[p].starts_with('*'))
                word.readings.push_back(readingOf(parts[p]));
        words.push_back(std::move(word));
        i = end + 1;
    }
    return words;
}

PortugueseAnalyser::PortugueseAnalyser(const std::filesystem::path& dictionary,
                                       std::vector<std::string>& warnings) {
    std::string error;
    m_analyser = ApertiumPipeline::analyser(dictionary, error);
    // Without an analyser the object stays usable: ready() is false and analyse returns no words.
    if (!m_analyser)
        warnings.push_back("no Portuguese analyser: " + error);
}

std::vector<AnalysedWord> PortugueseAnalyser::analyse(std::string_view text) const {
    if (!m_analyser)
        return {};
    const auto stream = m_analyser->run(escapeForApertium(text), 1);
    return stream ? parseAnalysis(*stream) : std::vector<AnalysedWord>{};
}
