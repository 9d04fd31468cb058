/*
 * Folds card texts and queries into a common form, scores matches, filters and ranks deck places,
 * and builds the unit and tag chips. DeckIndex folds each card's term, gloss and tags once.
 * cardsInView uses those folded rows to filter places by favourite ids, unit and tag. When the
 * query is not blank, it then scores them and sorts by score, frequency and place. The chip
 * functions scan the raw deck instead.
 */
#include "deck_ranking.h"

#include "data/curriculum.h"

#include <QHash>
#include <QSet>
#include <algorithm>

namespace tovira::dictionary {

namespace {

// Only these lowercase letters are mapped; pageFold lowers the text first, so "Ação" arrives as
// "ação" and becomes "acao".
QChar plainLetter(QChar c) {
    switch (c.unicode()) {
    case u'á':
    case u'à':
    case u'â':
    case u'ã':
    case u'ä':
        return u'a';
    case u'é':
    case u'ê':
    case u'è':
        return u'e';
    case u'í':
    case u'ì':
        return u'i';
    case u'ó':
    case u'ô':
    case u'õ':
    case u'ò':
        return u'o';
    case u'ú':
    case u'ù':
    case u'ü':
        return u'u';
    case u'ç':
        return u'c';
    case u'ñ':
        return u'n';
    default:
        return c;
    }
}

bool isDropped(QChar c) {
    // Dropped rather than replaced, so "d'água" folds to "dagua".
    return c == u'\'' || c == QChar(0x2019) || c == u'`' || c == QChar(0x00B4);
}

bool isWordChar(QChar c) {
    // Runs on folded text; anything outside ASCII lowercase letters and digits is a boundary, such
    // as the space in "bom dia".
    return (c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9');
}

bool boundaryBefore(const QString& text, qsizetype at) {
    return at == 0 || !isWordChar(text.at(at - 1));
}

bool boundaryAfter(const QString& text, qsizetype end) {
    return end == text.size() || !isWordChar(text.at(end));
}

// The query occurs literally with a boundary before it, and after it too when asked.
bool occursAtWordStart(const QString& text, const QString& query, bool wholeWord) {
    // Every occurrence is tried. Example: "dia" in "media dia" fails at 2, which follows a letter,
    // and succeeds at 6.
    for (qsizetype at = text.indexOf(query); at >= 0; at = text.indexOf(query, at + 1))
        if (boundaryBefore(text, at) && (!wholeWord || boundaryAfter(text, at + query.size())))
            return true;
    return false;
}

QString glossText(const DeckCard& card) {
    // The space keeps the end of trans and the start of transRu apart for the boundary checks.
    return pageFold(card.trans) + u' ' + pageFold(card.transRu.value_or(QString()));
}

QStringList foldedTags(const QStringList& tags) {
    QStringList folded;
    folded.reserve(tags.size());
    for (const QString& tag : tags)
        folded.append(pageFold(tag));
    return folded;
}

} // namespace

QString unitOf(const DeckCard& card) {
    return card.unit.value_or(QStringLiteral("other"));
}

QString pageFold(const QString& text) {
    const QString lower = text.toLower();
    QString out;
    out.reserve(lower.size());
    for (const QChar c : lower)
        if (!isDropped(c))
            out.append(plainLetter(c));
    return out;
}

int scoreFolded(const QString& term, const QString& gloss, const QStringList& tags, const QString& query) {
    // Example for query "casa": term "a casa azul" scores 0, as a whole word. Term "casamento"
    // fails the whole-word test, and its gloss misses, so it scores 2 by prefix.
    if (term == query || occursAtWordStart(term, query, true))
        return 0;
    if (occursAtWordStart(gloss, query, true))
        return 1;
    if (term.startsWith(query))
        return 2;
    // Score 3 is a match at the start of a word inside the term or gloss, whole word or not.
    if (occursAtWordStart(term, query, false) || occursAtWordStart(gloss, query, false))
        return 3;
    if (std::any_of(tags.cbegin(), tags.cend(), [&](const QString& tag) { return tag.startsWith(query); }))
        return 4;
    return kNoMatch;
}

int scoreCard(const DeckCard& card, const QString& foldedQuery) {
    // Folds the card on each call; DeckIndex does the same folding once per card.
    return scoreFolded(pageFold(card.term), glossText(card), foldedTags(card.tags), foldedQuery);
}

DeckIndex::DeckIndex(Deck deck)
    : m_deck(std::move(deck)) {
    // A null deck leaves the index empty, with size 0.
    if (!m_deck)
        return;
    m_rows.reserve(std::size_t(m_deck->size()));
    for (const DeckCard& card : *m_deck)
        m_rows.push_back({pageFold(card.term), glossText(card), foldedTags(card.tags)});
}

std::vector<qsizetype> cardsInView(const DeckIndex& index, const Filters& filters, const QString& query) {
    std::vector<qsizetype> kept;
    if (!index.deck())
        return kept;
    const QList<DeckCard>& deck = *index.deck();
    QSet<QString> only;
    if (filters.only)
        only = QSet<QString>(filters.only->cbegin(), filters.only->cend());
    kept.reserve(std::size_t(deck.size()));
    for (qsizetype i = 0; i < deck.size(); ++i) {
        const DeckCard& card = deck.at(i);
        if (filters.only && !only.contains(card.id))
            continue;
        if (filters.unit && unitOf(card) != *filters.unit)
            continue;
        if (filters.tag && !card.tags.contains(*filters.tag))
            continue;
        kept.push_back(i);
    }
    // The query is trimmed and folded like the cards; a blank one keeps deck order.
    const QString q = pageFold(query.trimmed());
    if (q.isEmpty())
        return kept;

    // Score and frequency side by side, so the sort never reaches back into the deck.
    struct Scored {
        int score;
        int freq;
        qsizetype row;
    };
    std::vector<Scored> scored;
    scored.reserve(kept.size());
    for (const qsizetype i : kept) {
        // rows() is in deck order, so the place i also indexes the folded row.
        const DeckIndex::Row& row = index.rows()[std::size_t(i)];
        const int score = scoreFolded(row.term, row.gloss, row.tags, q);
        if (score != kNoMatch)
            scored.push_back({score, deck.at(i).freq, i});
    }
    std::sort(scored.begin(), scored.end(), [](const Scored& a, const Scored& b) {
        // Lower score first, then lower freq, then earlier place. Example: two score-2 cards with
        // freq 10 and 5 sort the 5 first, and the place makes the order total.
        return a.score != b.score ? a.score < b.score : a.freq != b.freq ? a.freq < b.freq : a.row < b.row;
    });
    std::vector<qsizetype> ranked;
    ranked.reserve(scored.size());
    for (const Scored& entry : scored)
        ranked.push_back(entry.row);
    return ranked;
}

QStringList unitChips(const QList<DeckCard>& deck, const QString& course) {
    QSet<QString> units;
    for (const DeckCard& card : deck)
        units.insert(unitOf(card));
    QStringList chips;
    for (const QString& unit : curriculum(course))
        if (units.remove(unit))
            chips.append(unit);
    QStringList rest(units.cbegin(), units.cend());
    // Units outside the curriculum, "other" included, follow sorted by text.
    std::sort(rest.begin(), rest.end());
    return chips + rest;
}

QStringList tagChips(const QList<DeckCard>& deck, const std::optional<QString>& unit) {
    QHash<QString, int> counts;
    for (const DeckCard& card : deck) {
        if (unit && unitOf(card) != *unit)
            continue;
        for (qsizetype i = 0; i < card.tags.size(); ++i)
            if (card.tags.indexOf(card.tags.at(i)) == i) // a tag listed twice counts once
                ++counts[card.tags.at(i)];
    }
    QStringList tags = counts.keys();
    std::sort(tags.begin(), tags.end(), [&counts](const QString& a, const QString& b) {
        const int ca = counts.value(a);
        const int cb = counts.value(b);
        return ca != cb ? ca > cb : a < b;
    });
    // Only the first kMaxTags after sorting stay, so the least-used tags drop first.
    if (tags.size() > kMaxTags)
        tags.resize(kMaxTags);
    return tags;
}

} // namespace tovira::dictionary
