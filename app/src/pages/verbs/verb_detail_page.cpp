/*
 * Backs one verb's page: it keeps the conjugation it was made with, looks the infinitive up in the
 * dictionary in the background, and serves both as QML properties. One changed signal refreshes
 * every property; it fires on settings changes, on group and section changes, and when the look-up
 * ends. The article getters go through _article(), which hides an entry that carries nothing but
 * forms. subGroups lets the tense tables choose which tenses show and in which order, while the
 * conjugation supplies their forms.
 */
#include "verb_detail_page.h"

#include "data/api/endpoints.h"
#include "data/detached.h"
#include "data/l10n/l10n.h"
#include "data/store/settings.h"
#include "services/audio/audio.h"
#include "tense_tables.h"

#include <QPointer>

namespace tovira {

namespace {

using namespace Qt::Literals::StringLiterals;

// Known tags get a translated label; any other tag is shown as written.
QString tagLabel(const QString& tag) {
    if (tag == u"pre-reform")
        return l10n::t(u"pre-1911 spelling"_s);
    if (tag == u"br")
        return l10n::t(u"Brazilian usage"_s);
    return tag;
}

} // namespace

VerbDetailPage::VerbDetailPage(api::Conjugation conjugation, QObject* parent)
    : QObject(parent)
    , m_conjugation(std::move(conjugation))
    , m_group(u"Present"_s) {
    // Every property is re-read whenever the settings change.
    connect(&settingsNotifier(), &SettingsNotifier::changed, this, &VerbDetailPage::changed);
    // The look-up starts without holding up construction. The QPointer lets the task do nothing if
    // the page is gone before it runs.
    detached(lcVerbs, [self = QPointer<VerbDetailPage>(this)]() -> QCoro::Task<> {
        if (self)
            co_await self->_lookUp();
    });
}

// A failed look-up is logged and handled like finding no card, so m_lookedUp still turns true and
// the placeholder stops loading. The self check covers a page released during the await.
QCoro::Task<> VerbDetailPage::_lookUp() {
    QPointer<VerbDetailPage> self(this);
    std::optional<DeckCard> card;
    try {
        card = co_await api::lookupWord(m_conjugation.verb);
    } catch (const std::exception& e) {
        qCInfo(lcVerbs) << "dictionary look-up failed:" << e.what();
    }
    if (!self)
        co_return;
    m_card = std::move(card);
    m_lookedUp = true;
    Q_EMIT changed();
    Q_EMIT cardLookedUp();
}

// A verb's article always carries its forms, which this page shows from the conjugation: an
// article with nothing else counts as none.
const api::Entry* VerbDetailPage::_article() const {
    if (!m_card || !m_card->entry)
        return nullptr;
    const api::Entry& entry = *m_card->entry;
    // Any one of these is enough: an entry with only a grammar note still counts as an article.
    const bool saysMore = !entry.meanings.isEmpty() || !entry.synonyms.isEmpty() || entry.grammar ||
                          !entry.collocations.isEmpty() || !entry.corpus.isEmpty();
    return saysMore ? &entry : nullptr;
}

QString VerbDetailPage::meaning() const {
    if (m_conjugation.gloss.isEmpty())
        return {};
    return l10n::gloss(m_conjugation.gloss, m_card ? m_card->transRu : std::nullopt);
}

QString VerbDetailPage::participleLine() const {
    return u"particípio "_s + m_conjugation.participio + u" · gerúndio "_s + m_conjugation.gerundio;
}

QStringList VerbDetailPage::groupNames() const {
    QStringList names;
    for (const tenses::TenseGroup& group : tenses::groups())
        names.append(group.name);
    return names;
}

// Unknown names and the current group are ignored, so m_group always names a table group and no
// redundant changed is sent.
void VerbDetailPage::setGroup(const QString& group) {
    if (!groupNames().contains(group) || group == m_group)
        return;
    m_group = group;
    Q_EMIT changed();
}

// Clamping makes the ends sticky. From Past, stepGroup(-1) gives clamp(-1, 0, 2) = 0 and stays
// there. From Present, stepGroup(5) gives clamp(6, 0, 2) = 2, which is Future.
void VerbDetailPage::stepGroup(int step) {
    const QStringList names = groupNames();
    setGroup(names.at(std::clamp(int(names.indexOf(m_group)) + step, 0, int(names.size()) - 1)));
}

void VerbDetailPage::jump(int section) {
    // jump(7) selects 2, and changed fires even when the section is unchanged.
    m_section = std::clamp(section, 0, 2);
    Q_EMIT changed();
}

void VerbDetailPage::speak(const QString& text, bool slow) {
    // The lambda captures only the text and the speed, so the speech plays even if the page is
    // released.
    detached(lcAudio, [text, slow]() -> QCoro::Task<> { co_await audio::speak(text, u"pt"_s, slow); });
}

QVariantList VerbDetailPage::meanings() const {
    QVariantList list;
    if (const api::Entry* article = _article())
        for (const api::Meaning& m : article->meanings)
            list.append(QVariantMap{{u"trans"_s, m.trans}, {u"note"_s, m.note.value_or(QString())}});
    return list;
}

QStringList VerbDetailPage::synonyms() const {
    const api::Entry* article = _article();
    return article ? article->synonyms : QStringList();
}

QString VerbDetailPage::grammar() const {
    const api::Entry* article = _article();
    return article ? article->grammar.value_or(QString()) : QString();
}

QString VerbDetailPage::exampleText() const {
    return m_card ? m_card->exT.value_or(QString()) : QString();
}

QString VerbDetailPage::exampleTranslation() const {
    // A translation is only shown alongside an example text.
    return m_card && m_card->exT ? m_card->exTrans.value_or(QString()) : QString();
}

QVariantList VerbDetailPage::collocations() const {
    QVariantList list;
    if (const api::Entry* article = _article())
        for (const api::Collocation& c : article->collocations)
            list.append(QVariantMap{{u"t"_s, c.t}, {u"trans"_s, c.trans}});
    return list;
}

QVariantList VerbDetailPage::corpus() const {
    QVariantList list;
    if (const api::Entry* article = _article())
        for (const api::CorpusLine& line : article->corpus) {
            QStringList labels;
            // Tags are comma separated and trimmed, with blank pieces dropped: "br, ,x" gives the
            // Brazilian usage label, then "x".
            for (const QString& tag : line.tag.value_or(QString()).split(u','))
                if (!tag.trimmed().isEmpty())
                    labels.append(tagLabel(tag.trimmed()));
            list.append(QVariantMap{{u"t"_s, line.t}, {u"tags"_s, labels.join(u", ")}});
        }
    return list;
}

QString VerbDetailPage::examplesPlaceholder() const {
    if (_article())
        return {};
    return m_lookedUp ? u"—"_s : l10n::t(u"Loading…"_s);
}

// Keeps only the tenses the conjugation has forms for, in table order. A sub-group left with none
// is dropped, so no blank card or heading appears.
QVariantList VerbDetailPage::subGroups() const {
    const auto group = std::find_if(tenses::groups().cbegin(), tenses::groups().cend(),
                                    [&](const tenses::TenseGroup& g) { return g.name == m_group; });
    QVariantList subGroups;
    if (group == tenses::groups().cend())
        return subGroups;
    for (const tenses::TenseSubGroup& subGroup : group->subGroups) {
        QVariantList kept;
        for (const tenses::GroupedTense& tense : subGroup.tenses) {
            const auto forms = std::find_if(m_conjugation.tenses.cbegin(), m_conjugation.tenses.cend(),
                                            [&](const api::Tense& t) { return t.key == tense.key; });
            if (forms == m_conjugation.tenses.cend() || forms->forms.isEmpty())
                continue;
            QVariantList rows;
            // Row i takes pronoun i, so a form past the fifth gets an empty pronoun.
            for (int i = 0; i < forms->forms.size(); ++i)
                rows.append(QVariantMap{{u"pronoun"_s, tenses::pronoun(i)}, {u"form"_s, forms->forms.at(i)}});
            kept.append(QVariantMap{{u"key"_s, tense.key},
                                    {u"title"_s, l10n::tenseName(tense.key, tenses::nameOrKey(tense.key))},
                                    {u"description"_s, l10n::t(tense.description)},
                                    {u"rows"_s, rows}});
        }
        if (!kept.isEmpty())
            subGroups.append(QVariantMap{{u"label"_s, l10n::t(subGroup.label)}, {u"tenses"_s, kept}});
    }
    return subGroups;
}

} // namespace tovira
