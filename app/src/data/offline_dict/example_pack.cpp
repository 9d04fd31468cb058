#include "example_pack.h"

#include "fold.h"
#include "json_rows.h"
#include "pack_file.h"
#include "text_search.h"

#include <algorithm>

namespace tovira::offline {

using namespace simdjson;

std::shared_ptr<const ExamplePack> ExamplePack::load(const QString& path) {
    const std::optional<std::string> json = readPackText(path);
    if (!json)
        return nullptr;
    std::shared_ptr<const ExamplePack> pack = parse(*json);
    if (!pack)
        qCWarning(lcPacks) << "the example pack" << path << "is not a list of example rows";
    return pack;
}

std::shared_ptr<const ExamplePack> ExamplePack::parse(const std::string& json) {
    auto pack = std::make_shared<ExamplePack>();
    std::string& text = pack->m_text;
    text.reserve(json.size() * 3 / 4);
    ondemand::parser parser;
    ondemand::document doc;
    ondemand::array rows;
    if (parser.iterate(paddedView(json)).get(doc) || doc.get_array().get(rows))
        return nullptr;
    std::string pairName;
    for (auto element : rows) {
        ondemand::object object;
        bool isRow = false;
        if (!readRowObject(element, object, isRow))
            return nullptr;
        if (!isRow)
            continue;
        Row row;
        row.s = row.d = std::uint32_t(text.size());
        pairName.clear();
        for (auto field : object) {
            std::string_view key;
            ondemand::value inner;
            if (field.unescaped_key().get(key) || field.value().get(inner))
                return nullptr;
            bool present = false;
            if (key == "s" || key == "d") {
                const std::size_t start = text.size();
                if (!readText(inner, text, present))
                    return nullptr;
                (key == "s" ? row.s : row.d) = std::uint32_t(start);
                (key == "s" ? row.sLength : row.dLength) = std::uint32_t(text.size() - start);
            } else if (key == "p") {
                pairName.clear();
                if (!readText(inner, pairName, present))
                    return nullptr;
            } else if (!skipValue(inner, 3)) {
                return nullptr;
            }
        }
        if (text.size() >= UINT32_MAX)
            return nullptr;
        auto pair = std::find_if(pack->m_pairs.begin(), pack->m_pairs.end(),
                                 [&](const PairRows& p) { return p.name == pairName; });
        if (pair == pack->m_pairs.end()) {
            pack->m_pairs.push_back({pairName, {}, {}, {}});
            pair = pack->m_pairs.end() - 1;
        }
        pair->at.push_back(std::uint32_t(pair->folded.size()));
        pair->row.push_back(std::uint32_t(pack->m_rows.size()));
        pair->folded.push_back(' ');
        const std::size_t start = pair->folded.size();
        appendFoldedUntrimmed(std::string_view(text).substr(row.s, row.sLength), pair->folded);
        trimTail(pair->folded, start);
        pair->folded.push_back(' ');
        if (pair->folded.size() >= UINT32_MAX)
            return nullptr;
        pack->m_rows.push_back(row);
    }
    if (!atEnd(doc))
        return nullptr;
    for (PairRows& pair : pack->m_pairs) {
        pair.at.push_back(std::uint32_t(pair.folded.size()));
        pair.folded.shrink_to_fit();
    }
    text.shrink_to_fit();
    pack->m_rows.shrink_to_fit();
    return pack;
}

QStringList ExamplePack::forms(const QString& w) {
    QStringList forms{w};
    if (w.endsWith(u"ao")) {
        const QString stem = w.chopped(2);
        forms << stem + QStringLiteral("oes") << stem + QStringLiteral("aes") << w + u's';
    } else if (w.endsWith(u'm')) {
        forms << w.chopped(1) + QStringLiteral("ns");
    } else if (w.endsWith(u'l')) {
        forms << w.chopped(1) + QStringLiteral("is");
    } else if (w.endsWith(u'r') || w.endsWith(u'z') || w.endsWith(u's')) {
        forms << w + QStringLiteral("es");
    } else {
        forms << w + u's';
    }
    if (w.endsWith(u's'))
        forms << w.chopped(1);
    forms.removeDuplicates();
    return forms;
}

QList<api::ExamplePair> ExamplePack::lookup(const QString& foldedWord, const QString& pair) const {
    const QByteArray pairName = pair.toUtf8();
    const auto rows = std::find_if(m_pairs.begin(), m_pairs.end(), [&](const PairRows& p) {
        return p.name == std::string_view(pairName.constData(), std::size_t(pairName.size()));
    });
    if (rows == m_pairs.end())
        return {};

    // Each form is looked for between spaces, all in one pass: the scan finds the text every form
    // begins with, then tests the forms there, so the rows come in file order and it stops at the 33rd.
    std::vector<std::string> needles;
    for (const QString& form : forms(foldedWord))
        needles.push_back(" " + form.toStdString() + " ");
    std::string_view common(needles.front());
    for (const std::string& needle : needles)
        common = common.substr(
            0, std::size_t(std::mismatch(common.begin(), common.end(), needle.begin(), needle.end()).first -
                           common.begin()));
    const std::string_view folded(rows->folded);

    std::vector<std::uint32_t> candidates;
    std::size_t from = 0;
    while (candidates.size() < kMaxCandidates) {
        const std::size_t at = findText(folded, from, common);
        if (at == std::string_view::npos)
            break;
        from = at + 1;
        const auto form = std::find_if(needles.begin(), needles.end(), [&](const std::string& needle) {
            return folded.substr(at, needle.size()) == needle;
        });
        if (form == needles.end())
            continue;
        const auto entry = std::size_t(
            std::upper_bound(rows->at.begin(), rows->at.end() - 1, std::uint32_t(at)) - rows->at.begin() - 1);
        const std::size_t end = rows->at[entry + 1];
        // A form running on into the next sentence does not count.
        if (at + form->size() <= end) {
            candidates.push_back(rows->row[entry]);
            from = end;
        }
    }

    // Shortest sentence first (in UTF-16 units, as they are shown); equal lengths keep file order.
    std::vector<std::pair<std::size_t, std::uint32_t>> byLength;
    for (const std::uint32_t row : candidates)
        byLength.emplace_back(
            utf16Length(std::string_view(m_text).substr(m_rows[row].s, m_rows[row].sLength)), row);
    std::stable_sort(byLength.begin(), byLength.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    QList<api::ExamplePair> pairs;
    for (std::size_t i = 0; i < byLength.size() && i < kMaxExamples; ++i) {
        const Row& row = m_rows[byLength[i].second];
        pairs.append({QString::fromUtf8(m_text.data() + row.s, row.sLength),
                      QString::fromUtf8(m_text.data() + row.d, row.dLength)});
    }
    return pairs;
}

} // namespace tovira::offline
