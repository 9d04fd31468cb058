#pragma once

#include <QString>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace simdjson {
struct padded_string;
}

namespace tovira::offline {

// The Russian word forms: each form with its dictionary form, in one buffer, sorted by form for
// a binary search.
class FormTable {
public:
    [[nodiscard]] static std::shared_ptr<const FormTable> load(const QString& path);
    [[nodiscard]] static std::shared_ptr<const FormTable> parse(const simdjson::padded_string& json);

    // The dictionary form stored for exactly this form; none when the table has no such form.
    [[nodiscard]] std::optional<QString> lemma(const QString& form) const;
    [[nodiscard]] std::size_t size() const { return m_entries.size(); }

private:
    struct Entry {
        std::uint32_t form = 0, formLength = 0, lemma = 0, lemmaLength = 0;
    };
    [[nodiscard]] std::string_view _form(const Entry& e) const {
        return std::string_view(m_text).substr(e.form, e.formLength);
    }

    std::string m_text;
    std::vector<Entry> m_entries;
};

} // namespace tovira::offline
