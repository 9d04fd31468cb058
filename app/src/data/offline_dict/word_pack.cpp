#include "word_pack.h"

#include "fold.h"
#include "json_rows.h"
#include "pack_file.h"
#include "page_warmer.h"
#include "row_feed.h"
#include "spare_thread.h"
#include "text_search.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <limits>
#include <thread>
#include <tuple>

namespace tovira::offline {

namespace {

bool startsWith(std::string_view s, std::string_view a, char b) {
    return s.size() > a.size() && s.starts_with(a) && s[a.size()] == b;
}

bool endsWith(std::string_view s, std::string_view a, std::string_view b) {
    return s.size() >= a.size() + b.size() && s.ends_with(b) &&
           s.substr(s.size() - b.size() - a.size()).starts_with(a);
}

// Whether `before` + `q` + `after` occurs in `s`, without building that text: this runs for
// every candidate row of every keystroke.
bool containsBetween(std::string_view s, std::string_view before, std::string_view q,
                     std::string_view after) {
    for (std::size_t at = s.find(q, before.size()); at != std::string_view::npos; at = s.find(q, at + 1)) {
        if (s.substr(at - before.size(), before.size()) == before &&
            s.substr(at + q.size()).starts_with(after))
            return true;
    }
    return false;
}

// "r" as an integer: a number, truncated and held to the int range; null is no rank.
std::int32_t readRank(JsonReader& reader) {
    double number = 0;
    if (!reader.number(number))
        return WordPack::kNoRank;
    constexpr double lo = std::numeric_limits<std::int32_t>::min();
    constexpr double hi = std::numeric_limits<std::int32_t>::max();
    return std::int32_t(std::clamp(std::trunc(number), lo, hi));
}

constexpr std::size_t kWordStartKeys = std::size_t(1) << 16;
// The tiers that need the query at the start of a word of the headword or the gloss.
constexpr int kWordStartTiers = 3;

std::uint32_t wordStartKey(std::string_view s, std::size_t at) {
    return std::uint32_t(std::uint8_t(s[at])) << 8 | std::uint8_t(s[at + 1]);
}

// Calls visit(key) for each word of a folded headword or gloss, keyed by its first two bytes.
template <typename Visit> void forEachWordStart(std::string_view field, Visit&& visit) {
    for (std::size_t i = 0; i + 1 < field.size(); ++i)
        if (field[i] != ' ' && (i == 0 || field[i - 1] == ' '))
            visit(wordStartKey(field, i));
}

} // namespace

int WordPack::tier(std::string_view term, std::string_view gloss, std::string_view q) {
    if (term == q || startsWith(term, q, ' '))
        return 0;
    if (containsBetween(term, " ", q, " ") || endsWith(term, " ", q))
        return 1;
    if (term.starts_with(q))
        return 2;
    if (gloss == q || startsWith(gloss, q, ' ') || containsBetween(gloss, " ", q, " ") ||
        endsWith(gloss, " ", q) || containsBetween(gloss, ", ", q, ",") || endsWith(gloss, ", ", q) ||
        startsWith(gloss, q, ','))
        return 3;
    if (term.find(q) != std::string_view::npos)
        return 4;
    if (gloss.find(q) != std::string_view::npos)
        return 5;
    return kNoMatch;
}

std::shared_ptr<const WordPack> WordPack::load(const QString& path) {
    const std::optional<simdjson::padded_string> json = readPackText(path);
    if (!json)
        return nullptr;
    std::shared_ptr<const WordPack> pack = parse(*json);
    if (!pack)
        qCWarning(lcPacks) << "the word pack" << path << "is not a list of word rows";
    return pack;
}

std::shared_ptr<const WordPack> WordPack::parse(const simdjson::padded_string& json) {
    auto pack = std::make_shared<WordPack>();
    // Room for every row at once: fresh pages cost far more than the bytes, so nothing here grows
    // by copying. A brace inside a text only reserves a row too many, and room never written to
    // is never resident; a text full of braces reserves no more than a row per 16 bytes.
    const std::size_t rowsAtMost =
        std::min(std::size_t(std::count(json.data(), json.data() + json.size(), '{')), json.size() / 16);
    pack->m_rows.reserve(rowsAtMost);
    pack->m_ranks.reserve(rowsAtMost);
    // Never moved while the rows are read, since the folding thread reads it meanwhile: a text is
    // never longer than the JSON string it came from.
    pack->m_text.reserve(json.size());

    Folded folded;
    folded.text.reserve(json.size());
    folded.termAt.reserve(rowsAtMost + 1);
    folded.glossAt.reserve(rowsAtMost);
    folded.wordStarts = GroupedIndex::emptyCounts(kWordStartKeys);
    folded.firstHalfRows = rowsAtMost / 2;
    // The texts and their folds fill a third to two thirds of a word pack's JSON: the first third
    // of each is mapped ahead of use along with the rows.
    const PageWarmer warmer({{pack->m_rows.data(), rowsAtMost * sizeof(Row)},
                             {pack->m_ranks.data(), rowsAtMost * sizeof(std::int32_t)},
                             {folded.termAt.data(), rowsAtMost * sizeof(std::uint32_t)},
                             {folded.glossAt.data(), rowsAtMost * sizeof(std::uint32_t)},
                             {pack->m_text.data(), json.size() / 3},
                             {folded.text.data(), json.size() / 3}});
    if (!pack->_readAndFold(std::string_view(json.data(), json.size()), folded))
        return nullptr;
    folded.termAt.push_back(std::uint32_t(folded.text.size()));
    pack->m_folded = std::move(folded.text);
    pack->m_termAt = std::move(folded.termAt);
    pack->m_glossAt = std::move(folded.glossAt);
    pack->_placeWordStarts(std::move(folded.wordStarts), folded.firstHalf, folded.firstHalfRows);
    return pack;
}

bool WordPack::_readAndFold(std::string_view json, Folded& folded) {
    // Each row is folded on a second thread just after it is read.
    RowFeed feed;
    auto fold = [&] { _foldAsRead(feed, folded); };
    // Without a thread to spare, the rows are folded after they are all read.
    std::thread folding = spareThread(fold);
    bool read = false;
    std::exception_ptr failure;
    try {
        read = _readRows(json, feed, folding.joinable());
    } catch (...) {
        failure = std::current_exception(); // thrown on, once the folding thread has stopped
    }
    feed.close(read ? m_rows.size() : 0);
    if (folding.joinable())
        folding.join();
    else
        fold();
    if (!failure)
        failure = folded.failure;
    if (failure)
        std::rethrow_exception(failure);
    return read && folded.fits;
}

void WordPack::_placeWordStarts(std::vector<std::uint32_t> counts,
                                const std::vector<std::uint32_t>& firstHalf, std::size_t firstHalfRows) {
    m_wordStarts = GroupedIndex::withRoomFor(std::move(counts));
    auto placeRows = [&](std::vector<std::uint32_t> next, std::uint32_t from, std::uint32_t to) {
        m_wordStarts.place(std::move(next), [&](auto&& visit) {
            for (std::uint32_t row = from; row < to; ++row) {
                auto visitRow = [&](std::uint32_t key) { visit(key, row); };
                const auto [term, gloss] = _termAndGloss(row);
                forEachWordStart(term, visitRow);
                forEachWordStart(gloss, visitRow);
            }
        });
    };
    const auto rows = std::uint32_t(m_rows.size());
    // The rows after the first half go in on a second thread, each group from where the first
    // half's items end; without a thread to spare, this thread places them all.
    std::thread secondHalf;
    if (!firstHalf.empty())
        secondHalf =
            spareThread(placeRows, m_wordStarts.firstFree(&firstHalf), std::uint32_t(firstHalfRows), rows);
    placeRows(m_wordStarts.firstFree(), 0, secondHalf.joinable() ? std::uint32_t(firstHalfRows) : rows);
    if (secondHalf.joinable())
        secondHalf.join();
}

bool WordPack::_readRows(std::string_view json, RowFeed& feed, bool fedAsRead) {
    // How many rows the folding thread is given at a time.
    constexpr std::size_t kBatch = 1024;
    JsonReader reader(json);
    reader.open('[');
    while (reader.more(']')) {
        if (reader.peek() != JsonReader::Kind::Object) {
            reader.skip(2);
            continue;
        }
        Row row;
        std::int32_t rank = kNoRank;
        reader.open('{');
        while (reader.more('}')) {
            const std::string_view key = reader.key();
            Span* span = key == "t"    ? &row.t
                         : key == "e"  ? &row.e
                         : key == "p"  ? &row.p
                         : key == "g"  ? &row.g
                         : key == "ru" ? &row.ru
                         : key == "pt" ? &row.pt
                         : key == "d"  ? &row.d
                                       : nullptr;
            if (span) {
                const std::size_t start = m_text.size();
                *span = reader.text(m_text) ? Span{std::uint32_t(start), std::uint32_t(m_text.size() - start)}
                                            : Span{};
            } else if (key == "r") {
                rank = readRank(reader);
            } else {
                reader.skip(3);
            }
        }
        if (reader.failed() || m_text.size() >= kAbsent)
            return false;
        if (fedAsRead && m_rows.size() == m_rows.capacity()) {
            // Growing moves the rows: the folding thread must be done with them first.
            feed.publish(m_rows.size());
            feed.waitUntilTaken(m_rows.size());
        }
        m_rows.push_back(row);
        m_ranks.push_back(rank);
        if (fedAsRead && m_rows.size() % kBatch == 0)
            feed.publish(m_rows.size());
    }
    return reader.finish();
}

void WordPack::_foldAsRead(RowFeed& feed, Folded& out) const {
    // The text never moves while the rows are read.
    const char* const text = m_text.data();
    auto raw = [&](Span span) {
        return span.offset == kAbsent ? std::string_view()
                                      : std::string_view(text + span.offset, span.length);
    };
    std::size_t done = 0;
    for (bool closed = false; !closed;) {
        std::size_t ready = 0;
        std::tie(ready, closed) = feed.next(done);
        const Row* const rows = m_rows.data();
        try {
            for (; out.fits && done < ready; ++done) {
                const Row& row = rows[done];
                const std::size_t termAt = out.text.size();
                out.termAt.push_back(std::uint32_t(termAt));
                appendFoldedUntrimmed(raw(row.t), out.text);
                trimTail(out.text, termAt);
                // The gloss is "e", a space and "ru", folded as one text.
                const std::size_t glossAt = out.text.size();
                out.glossAt.push_back(std::uint32_t(glossAt));
                appendFoldedUntrimmed(raw(row.e), out.text);
                if (row.ru.offset != kAbsent) {
                    out.text.push_back(' ');
                    appendFoldedUntrimmed(raw(row.ru), out.text);
                }
                trimTail(out.text, glossAt);
                out.fits = out.text.size() < kAbsent;
                const std::string_view all(out.text);
                auto count = [&](std::uint32_t key) { GroupedIndex::count(out.wordStarts, key); };
                forEachWordStart(all.substr(termAt, glossAt - termAt), count);
                forEachWordStart(all.substr(glossAt), count);
                if (done + 1 == out.firstHalfRows)
                    out.firstHalf = out.wordStarts;
            }
        } catch (...) {
            out.failure = std::current_exception();
            out.fits = false;
        }
        // Rows it could not fold are taken too: the reader must never wait for them.
        done = std::max(done, ready);
        feed.taken(done);
    }
}

std::pair<std::string_view, std::string_view> WordPack::_termAndGloss(std::uint32_t row) const {
    const std::string_view all(m_folded);
    const std::size_t termAt = m_termAt[row], glossAt = m_glossAt[row], end = m_termAt[row + 1];
    return {all.substr(termAt, glossAt - termAt), all.substr(glossAt, end - glossAt)};
}

WordPack::Match WordPack::_match(std::uint32_t row, std::string_view q) const {
    const auto [term, gloss] = _termAndGloss(row);
    return {tier(term, gloss, q), m_ranks[row], row};
}

std::optional<std::vector<WordPack::Match>> WordPack::_bestAtWordStarts(std::string_view q,
                                                                        std::size_t limit) const {
    if (q.size() < 2 || q[0] == ' ' || limit == 0)
        return std::nullopt;
    const std::uint32_t key = wordStartKey(q, 0);
    std::vector<Match> found;
    std::uint32_t previous = kAbsent;
    for (std::uint32_t i = m_wordStarts.at[key]; i < m_wordStarts.at[key + 1]; ++i) {
        const std::uint32_t row = m_wordStarts.items[i];
        if (row == previous) // two words of one row in the same group
            continue;
        previous = row;
        if (const Match match = _match(row, q); match.tier <= kWordStartTiers)
            found.push_back(match);
    }
    // Every other row has a worse tier, so it cannot displace these.
    if (found.size() < limit)
        return std::nullopt;
    std::partial_sort(found.begin(), found.begin() + std::ptrdiff_t(limit), found.end());
    found.resize(limit);
    return found;
}

std::vector<WordPack::Match> WordPack::matches(const QString& foldedQuery, std::size_t limit) const {
    const QByteArray utf8 = foldedQuery.toUtf8();
    const std::string_view q(utf8.constData(), std::size_t(utf8.size()));
    if (std::optional<std::vector<Match>> best = _bestAtWordStarts(q, limit))
        return std::move(*best);
    const std::string_view all(m_folded);
    std::vector<Match> found;
    if (q.empty()) {
        // Only reachable through a form table entry that folds to nothing: test every row.
        for (std::uint32_t row = 0; row < m_rows.size(); ++row)
            if (const Match match = _match(row, q); match.tier < kNoMatch)
                found.push_back(match);
    }
    std::size_t from = 0;
    auto firstRow = m_termAt.begin();
    // Every tier below 9 needs the query inside the headword or the gloss, so only rows where the
    // scan finds it are tested; the scan then goes on at the next row.
    while (!q.empty() && !m_rows.empty()) {
        const std::size_t at = findText(all, from, q);
        if (at == std::string_view::npos)
            break;
        // The row holding the match: usually one of the next few, so step there before searching.
        const auto lastRow = m_termAt.end() - 1;
        int steps = 0;
        while (steps < 8 && firstRow + 1 < lastRow && firstRow[1] <= at) {
            ++firstRow;
            ++steps;
        }
        if (steps == 8)
            firstRow = std::upper_bound(firstRow, lastRow, std::uint32_t(at)) - 1;
        const auto row = std::uint32_t(firstRow - m_termAt.begin());
        const std::size_t glossAt = m_glossAt[row], end = m_termAt[row + 1];
        const bool inside = (at + q.size() <= glossAt) || (at >= glossAt && at + q.size() <= end);
        if (!inside) {
            from = at + 1; // the text ran across a boundary between two fields
            continue;
        }
        if (const Match match = _match(row, q); match.tier < kNoMatch)
            found.push_back(match);
        if (row + 1 >= m_rows.size())
            break;
        from = m_termAt[row + 1];
        ++firstRow;
    }
    const std::size_t keep = std::min(limit, found.size());
    std::partial_sort(found.begin(), found.begin() + std::ptrdiff_t(keep), found.end());
    found.resize(keep);
    return found;
}

std::optional<QString> WordPack::_text(Span span) const {
    if (span.offset == kAbsent)
        return std::nullopt;
    return QString::fromUtf8(m_text.data() + span.offset, qsizetype(span.length));
}

QString WordPack::_textOrEmpty(Span span) const {
    return _text(span).value_or(QString());
}

api::LexHit WordPack::hit(std::uint32_t row) const {
    const Row& r = m_rows[row];
    const QString e = _textOrEmpty(r.e);
    const std::optional<QString> d = _text(r.d);
    return api::LexHit{_textOrEmpty(r.t), !e.isEmpty() ? e : d.value_or(QString()),
                       _text(r.ru),       r.pt.offset != kAbsent ? _text(r.pt) : d,
                       _text(r.p),        _text(r.g)};
}

} // namespace tovira::offline
