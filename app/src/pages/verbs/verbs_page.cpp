/*
 * Drives the verb tab. It holds the server's verb list and the query, and _list turns them into a
 * flat list of rows whenever either changes or a look-up returns. Three background tasks feed it:
 * loading the list, looking up a typed form, and fetching a conjugation. The last two number their
 * requests so only the newest answer is used. The selection stays on verb rows, and a fetched
 * conjugation leaves through opened as a new VerbDetailPage.
 */
#include "verbs_page.h"

#include "data/api/endpoints.h"
#include "data/detached.h"
#include "data/l10n/l10n.h"
#include "data/store/settings.h"
#include "verb_detail_page.h"
#include "verb_search.h"
#include "widgets/banner/banners.h"

#include <QPointer>

namespace tovira {

namespace {

using namespace Qt::Literals::StringLiterals;

QVariantMap note(const QString& text) {
    return {{u"kind"_s, u"note"_s}, {u"text"_s, text}};
}

QVariantMap verbRow(const QString& verb, const QString& title, const QString& detail) {
    return {{u"kind"_s, u"verb"_s}, {u"verb"_s, verb}, {u"title"_s, title}, {u"detail"_s, detail}};
}

bool isVerbRow(const QVariant& row) {
    return row.toMap().value(u"kind"_s) == u"verb"_s;
}

} // namespace

VerbsPage::VerbsPage(QObject* parent)
    : QObject(parent) {
    // The rows hold translated notes, so they are rebuilt on any settings change.
    connect(&settingsNotifier(), &SettingsNotifier::changed, this, &VerbsPage::_list);
    _list();
    loadVerbs();
}

void VerbsPage::setQuery(const QString& query) {
    if (query == m_query)
        return;
    m_query = query;
    // Row indices mean other verbs after a new query, so the selection is cleared.
    m_current = -1;
    _list();
}

void VerbsPage::setCurrent(int row) {
    m_current = row >= 0 && row < m_rows.size() && isVerbRow(m_rows.at(row)) ? row : -1;
    Q_EMIT changed();
}

void VerbsPage::moveCurrent(int step) {
    int row = m_current;
    // Moves one verb row per unit of step, skipping notes, and stops at either end on the last
    // verb row reached. From -1, step 1 picks the first verb row, while step -1 finds -2 out of
    // range and leaves -1.
    for (int left = std::abs(step); left > 0;) {
        int next = row + (step > 0 ? 1 : -1);
        while (next >= 0 && next < m_rows.size() && !isVerbRow(m_rows.at(next)))
            next += step > 0 ? 1 : -1;
        if (next < 0 || next >= m_rows.size())
            break;
        row = next;
        --left;
    }
    setCurrent(row);
}

void VerbsPage::submit() {
    if (m_current >= 0)
        return show(m_rows.at(m_current).toMap().value(u"verb"_s).toString());
    if (!m_query.trimmed().isEmpty())
        show(m_query.trimmed());
}

void VerbsPage::loadVerbs() {
    detached(lcVerbs, [self = QPointer<VerbsPage>(this)]() -> QCoro::Task<> {
        if (self)
            co_await self->_loadVerbs();
    });
}

void VerbsPage::show(const QString& verb) {
    detached(lcVerbs, [self = QPointer<VerbsPage>(this), verb]() -> QCoro::Task<> {
        if (self)
            co_await self->_show(verb);
    });
}

QCoro::Task<> VerbsPage::_loadVerbs() {
    QPointer<VerbsPage> self(this);
    QList<api::VerbRef> verbs;
    try {
        // On failure m_verbs is left as it was and nothing is emitted; loadVerbs may be called
        // again.
        verbs = co_await api::listVerbs();
    } catch (const std::exception& e) {
        qCInfo(lcVerbs) << "verb list not loaded:" << e.what();
        co_return;
    }
    if (!self)
        co_return;
    m_verbs = std::move(verbs);
    _list();
}

QCoro::Task<> VerbsPage::_findForm(QString text) {
    QPointer<VerbsPage> self(this);
    // A newer look-up raises the counter, so an older one that finishes later drops its hits.
    // m_lookingUp keeps _list from starting the same text twice.
    const quint64 mine = ++m_lookupCounter;
    m_lookingUp = text;
    QList<api::FormHit> hits;
    try {
        hits = co_await api::lookupVerbForm(text);
    } catch (const std::exception& e) {
        qCInfo(lcVerbs) << "form look-up failed:" << e.what();
    }
    if (!self || m_lookupCounter != mine)
        co_return;
    // A failed look-up is recorded as answered with no hits, so _list does not retry it.
    m_hits = std::move(hits);
    m_lookedUp = text;
    m_lookingUp.clear();
    _list();
}

void VerbsPage::dropShow() {
    // The counter is raised first, so a _show still in flight finds a stale number and returns
    // without opening the page or reporting a failure.
    ++m_showCounter;
    if (!m_showing)
        return;
    m_showing = false;
    Q_EMIT changed();
}

QCoro::Task<> VerbsPage::_show(QString verb) {
    QPointer<VerbsPage> self(this);
    const quint64 mine = ++m_showCounter;
    m_showing = true;
    Q_EMIT changed();
    std::optional<api::Conjugation> conjugation;
    try {
        conjugation = co_await api::fetchConjugation(verb);
    } catch (const std::exception& e) {
        qCInfo(lcVerbs) << "conjugation not fetched:" << e.what();
    }
    if (!self || m_showCounter != mine)
        co_return;
    m_showing = false;
    Q_EMIT changed();
    if (!conjugation) {
        Banners::instance().show(u"«"_s + verb + u"» is not a verb we can conjugate."_s);
        co_return;
    }
    Q_EMIT opened(new VerbDetailPage(*conjugation, this));
}

void VerbsPage::_list() {
    const QString trimmed = m_query.trimmed();
    const QList<api::VerbRef> shown = verbs::shownVerbs(m_verbs, m_query);
    QList<verbs::FormGroup> groups;
    if (verbs::wantsFormLookup(m_verbs, m_query)) {
        // Hits are used only when they answer this exact text. Otherwise a look-up starts unless
        // one for this text is already running, and the _list call it makes when it finishes shows
        // the groups.
        if (m_lookedUp == trimmed)
            groups = verbs::groupHits(m_hits);
        else if (m_lookingUp != trimmed)
            detached(lcVerbs, [self = QPointer<VerbsPage>(this), trimmed]() -> QCoro::Task<> {
                if (self)
                    co_await self->_findForm(trimmed);
            });
    }

    m_rows.clear();
    if (!groups.isEmpty()) {
        m_rows.append(note(l10n::t(u"A form, not an infinitive — it belongs to:"_s)));
        for (const verbs::FormGroup& group : groups)
            m_rows.append(
                verbRow(group.verb, group.verb + u"  ·  "_s + group.gloss, group.readings.join(u"; ")));
        // When a look-up is wanted, no infinitive starts with the query, so the verbs still shown
        // came from meanings.
        if (!shown.isEmpty())
            m_rows.append(note(l10n::t(u"Found in meanings:"_s)));
    }
    for (const api::VerbRef& verb : shown)
        m_rows.append(verbRow(verb.inf, verb.inf, verb.gloss));
    // The rebuilt rows may leave the old index past the end or on a note; in that case it is
    // cleared rather than moved.
    if (m_current >= m_rows.size() || (m_current >= 0 && !isVerbRow(m_rows.at(m_current))))
        m_current = -1;
    Q_EMIT changed();
}

} // namespace tovira
