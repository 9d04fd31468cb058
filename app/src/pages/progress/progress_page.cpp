/*
 * Loads the account's statistics and the primary course's units, and exposes them to QML as lists
 * and strings. load starts the coroutine _load, which gets the device token and then both fetches.
 * On success it saves the statistics together with the course and replaces the shown state; on
 * most failures it falls back to _showCached, and a refusal of the pairing shows the pairing
 * prompt instead. A generation counter lets only the newest load change anything. A change of
 * pairing, or removal of the course from the settings, takes the primary course again and reloads.
 */
#include "progress_page.h"

#include "data/api/api_exception.h"
#include "data/api/endpoints.h"
#include "data/api/records/record_type_error.h"
#include "data/detached.h"
#include "data/store/device_token.h"
#include "data/store/histories.h"
#include "data/store/settings.h"
#include "progress_figures.h"

#include <QPointer>
#include <QVariantMap>

namespace tovira {

namespace {

// Reason shown when a fresh answer fails to parse; the next is for a saved copy that fails to
// parse.
const QString kUnreadable = QStringLiteral("The server's statistics could not be read.");
const QString kCacheUnreadable = QStringLiteral("The saved statistics could not be read.");

// Gives the band word that the exercise rows carry to QML. None leaves the switch and returns
// "none" after it.
QString bandName(progress::Band band) {
    switch (band) {
    case progress::Band::High:
        return QStringLiteral("high");
    case progress::Band::Mid:
        return QStringLiteral("mid");
    case progress::Band::Low:
        return QStringLiteral("low");
    case progress::Band::None:
        break;
    }
    return QStringLiteral("none");
}

} // namespace

ProgressPage::ProgressPage(QObject* parent)
    : QObject(parent)
    , m_course(settings().primaryCourse()) {
    connect(&pairedNotifier(), &Counter::changed, this, &ProgressPage::_onPairing);
    // A course taken out of the settings: the primary one's numbers follow.
    connect(&settingsNotifier(), &SettingsNotifier::changed, this, [this] {
        // Reloads only when the course now shown is no longer among the configured courses.
        if (!settings().courses.contains(m_course))
            _onPairing();
    });
    // The page loads as soon as it is built; m_loading starts true, so the first frame shows the
    // loading state.
    load();
}

QVariantList ProgressPage::tiles() const {
    if (!m_stats)
        return {};
    return {
        QVariantMap{{QStringLiteral("value"), QString::number(m_stats->learned)},
                    {QStringLiteral("label"), QStringLiteral("Learned")}},
        QVariantMap{{QStringLiteral("value"), QString::number(m_stats->dueNow)},
                    {QStringLiteral("label"), QStringLiteral("Due now")}},
        QVariantMap{{QStringLiteral("value"), progress::percentText(m_stats->retention30d)},
                    {QStringLiteral("label"), QStringLiteral("Retention")}},
    };
}

QString ProgressPage::answersLine() const {
    return m_stats ? progress::answersLine(*m_stats) : QString();
}

QVariantList ProgressPage::forecast() const {
    QVariantList columns;
    if (!m_stats)
        return columns;
    for (const progress::ForecastColumn& column : progress::forecastColumns(m_stats->forecast))
        columns.append(QVariantMap{{QStringLiteral("n"), column.n},
                                   {QStringLiteral("barHeight"), column.barHeight},
                                   {QStringLiteral("letter"), column.letter}});
    return columns;
}

QString ProgressPage::cipleOverall() const {
    return m_stats ? QString::number(m_stats->ciple.overall) + u'%' : QString();
}

QString ProgressPage::cipleWords() const {
    if (!m_stats)
        return {};
    return QStringLiteral("%1 of %2 A2 words")
        .arg(m_stats->ciple.wordsLearned)
        .arg(m_stats->ciple.wordsTarget);
}

QVariantList ProgressPage::cipleRows() const {
    if (!m_stats)
        return {};
    const api::Ciple& c = m_stats->ciple;
    const std::pair<QString, std::optional<int>> sides[] = {
        {QStringLiteral("Vocabulary"), c.vocabulary},
        {QStringLiteral("Grammar"), c.grammar},
        {QStringLiteral("Listening"), c.listening},
        {QStringLiteral("Production"), c.production},
    };
    QVariantList rows;
    for (const auto& [label, value] : sides)
        rows.append(
            QVariantMap{{QStringLiteral("label"), label},
                        {QStringLiteral("fraction"), value ? std::clamp(*value / 100.0, 0.0, 1.0) : -1.0},
                        {QStringLiteral("text"), progress::percentText(value)}});
    return rows;
}

QVariantList ProgressPage::exercises() const {
    QVariantList rows;
    if (!m_stats)
        return rows;
    for (const api::ExerciseResult& result : m_stats->byExercise)
        rows.append(QVariantMap{{QStringLiteral("name"), progress::_exerciseName(result.exercise)},
                                {QStringLiteral("n"), result.n},
                                {QStringLiteral("pct"), progress::percentText(result.pct)},
                                {QStringLiteral("band"), bandName(progress::pctBand(result.pct))}});
    return rows;
}

QVariantList ProgressPage::weakest() const {
    QVariantList rows;
    if (!m_stats)
        return rows;
    // Only the first kWeakestShown cards are listed; lapses read like "3×".
    for (const api::WeakCard& card : m_stats->weakest.mid(0, progress::kWeakestShown))
        rows.append(QVariantMap{{QStringLiteral("term"), card.term},
                                {QStringLiteral("trans"), card.trans},
                                {QStringLiteral("lapses"), QString::number(card.lapses) + u'×'}});
    return rows;
}

QVariantList ProgressPage::unitRows() const {
    QVariantList rows;
    for (const progress::ShownUnit& shown : progress::_orderedUnits(m_course, m_units)) {
        const api::UnitStat& u = shown.stat;
        // Shares are clamped to 0..1, and a unit with no cards gives 0 rather than dividing by
        // zero.
        const auto share = [&u](int count) {
            return u.total > 0 ? std::clamp(double(count) / u.total, 0.0, 1.0) : 0.0;
        };
        rows.append(
            QVariantMap{{QStringLiteral("unit"), u.unit},
                        {QStringLiteral("open"), shown.open},
                        {QStringLiteral("counts"), QStringLiteral("%1/%2").arg(u.learned).arg(u.total)},
                        {QStringLiteral("started"), share(u.started)},
                        {QStringLiteral("learned"), share(u.learned)}});
    }
    return rows;
}

void ProgressPage::load() {
    // The QPointer is checked again after the await, since the page can be destroyed while _load
    // is suspended. loaded is emitted once _load returns, if the page still exists.
    detached(lcProgress, [self = QPointer<ProgressPage>(this)]() -> QCoro::Task<> {
        if (self)
            co_await self->_load();
        if (self)
            Q_EMIT self->loaded();
    });
}

void ProgressPage::_onPairing() {
    m_course = settings().primaryCourse();
    load();
}

QCoro::Task<> ProgressPage::_load() {
    QPointer<ProgressPage> self(this);
    // The increment claims this load as the newest. An older load still in flight fails
    // `current()` after its next await and returns without touching state.
    const quint64 generation = ++m_loadGeneration;
    // A load that a newer one (a refresh, a change of pairing) overtook changes nothing, not
    // even the saved numbers: they may be another pairing's.
    const auto current = [&self, generation] { return self && self->m_loadGeneration == generation; };
    m_loading = true;
    Q_EMIT changed();

    const std::optional<QString> token = co_await deviceToken();
    if (!current())
        co_return;
    if (!isPaired(token)) {
        m_paired = false;
        Q_EMIT changed();
        co_return;
    }

    // The course is copied so that the fetched units and the saved record refer to the same
    // course, even if m_course changes during the awaits.
    const QString course = m_course;
    QJsonObject answer;
    QList<api::UnitStat> units;
    std::optional<api::Stats> stats;
    try {
        // Both fetches and the parse must succeed before anything is kept; a throw from any of
        // them leaves the state and the saved copy untouched.
        answer = co_await api::fetchStatsJson();
        units = co_await api::fetchUnits(course);
        // Read before it is kept: an answer that cannot be read must not replace good saved numbers.
        stats = api::Stats::fromJson(answer);
    } catch (const api::ApiException& error) {
        if (!current())
            co_return;
        // A refused token shows the pairing prompt; any other server error shows the saved numbers
        // with no reason.
        if (error.isUnpaired()) {
            m_paired = false;
            Q_EMIT changed();
            co_return;
        }
        _showCached({});
        co_return;
    } catch (const api::RecordTypeError&) {
        if (current())
            _showCached(kUnreadable);
        co_return;
    }
    if (!current())
        co_return;
    // Only the raw statistics and the course are saved. _showCached reads back only "stats", so
    // units stay as the last successful load left them.
    cacheStats(QJsonObject{{QStringLiteral("stats"), answer}, {QStringLiteral("course"), course}});
    m_stats = std::move(stats);
    m_units = std::move(units);
    m_offline = false;
    m_paired = true;
    m_loading = false;
    m_reason.clear();
    Q_EMIT changed();
}

void ProgressPage::_showCached(QString reason) {
    // A token is stored and the server did not refuse it: a page that showed the pairing prompt
    // before this pairing shows the saved numbers now, not the prompt.
    m_paired = true;
    const std::optional<QJsonObject> cached = cachedStats();
    if (cached && cached->value(QLatin1String("stats")).isObject()) {
        try {
            // m_stats is replaced only when the saved copy parses. With no copy, or an unreadable
            // one, the numbers shown before remain.
            m_stats = api::Stats::fromJson(cached->value(QLatin1String("stats")).toObject());
        } catch (const api::RecordTypeError&) {
            // A reason already given wins over kCacheUnreadable.
            if (reason.isEmpty())
                reason = kCacheUnreadable;
        }
    }
    // The offline mark is set whether or not a saved copy was found.
    m_offline = true;
    m_loading = false;
    m_reason = std::move(reason);
    Q_EMIT changed();
}

} // namespace tovira
