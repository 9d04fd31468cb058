/*
 * Loads a JSON object that maps word forms to their dictionary forms and answers look-ups. parse
 * copies each key and value into one text arena and records their offsets. It then sorts the
 * entries by form and drops duplicates, so that lemma can use a binary search.
 */
#include "form_table.h"

#include "json_rows.h"
#include "pack_file.h"

#include <algorithm>

namespace tovira::offline {

std::shared_ptr<const FormTable> FormTable::load(const QString& path) {
    std::optional<simdjson::padded_string> json = readPackText(path);
    if (!json)
        return nullptr;
    std::shared_ptr<const FormTable> table = parse(*json);
    json.reset();
    releaseFreeHeap();
    if (!table)
        qCWarning(lcPacks) << "the form pack" << path << "is not an object of word forms";
    return table;
}

std::shared_ptr<const FormTable> FormTable::parse(const simdjson::padded_string& json) {
    auto table = std::make_shared<FormTable>();
    std::string& text = table->m_text;
    text.reserve(json.size() * 3 / 4);
    JsonReader reader(std::string_view(json.data(), json.size()));
    reader.open('{');
    while (reader.more('}')) {
        const std::string_view form = reader.key();
        Entry entry;
        // Form and lemma sit back to back in text; for a first entry "casas":"casa", text becomes
        // "casascasa", with the form at 0 (length 5) and the lemma at 5 (length 4).
        entry.form = std::uint32_t(text.size());
        entry.formLength = std::uint32_t(form.size());
        text.append(form);
        entry.lemma = std::uint32_t(text.size());
        reader.text(text);
        entry.lemmaLength = std::uint32_t(text.size() - entry.lemma);
        // Offsets are uint32, so an arena that reaches 4 GiB fails the whole load.
        if (reader.failed() || text.size() >= UINT32_MAX)
            return nullptr;
        table->m_entries.push_back(entry);
    }
    if (!reader.finish())
        return nullptr;
    // A form given twice keeps its last dictionary form, as a JSON object read whole would.
    auto& entries = table->m_entries;
    // The stable sort keeps duplicate forms in file order, and the loop below relies on that to
    // keep the later one.
    std::stable_sort(entries.begin(), entries.end(),
                     [&](const Entry& a, const Entry& b) { return table->_form(a) < table->_form(b); });
    std::vector<Entry> unique;
    unique.reserve(entries.size());
    for (const Entry& entry : entries) {
        if (!unique.empty() && table->_form(unique.back()) == table->_form(entry))
            unique.back() = entry;
        else
            unique.push_back(entry);
    }
    entries = std::move(unique);
    text.shrink_to_fit();
    return table;
}

std::optional<QString> FormTable::lemma(const QString& form) const {
    const QByteArray key = form.toUtf8();
    const std::string_view wanted(key.constData(), std::size_t(key.size()));
    // This compares UTF-8 bytes, as the sort in parse does; lower_bound lands on the first form
    // not below wanted, and the form is absent unless that one is equal.
    const auto it = std::lower_bound(m_entries.begin(), m_entries.end(), wanted,
                                     [&](const Entry& e, std::string_view k) { return _form(e) < k; });
    if (it == m_entries.end() || _form(*it) != wanted)
        return std::nullopt;
    return QString::fromUtf8(m_text.data() + it->lemma, it->lemmaLength);
}

} // namespace tovira::offline
