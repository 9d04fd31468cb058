/*
 * Implements the offline dictionary: which packs are installed, installing one, and answering
 * searches and example look-ups from packs held in memory. scan() fills m_installed from the files
 * on disk, once. search() and examples() await it, then get their pack through _loaded(), which
 * shares one background load among overlapping callers. install() downloads a pack, checks it off
 * the main thread, saves it, then drops the cached contents so the next use reads the new file.
 * Each coroutine checks its QPointer after every suspension and gives up if the object is gone;
 * each visible change raises m_revision.
 */
#include "offline_dict.h"

#include "buildconfig.h"
#include "fold.h"
#include "gunzip.h"
#include "pack_download.h"

#include <QCoroFuture>
#include <QDir>
#include <QFile>
#include <QPointer>
#include <QSaveFile>
#include <QStandardPaths>
#include <QtConcurrent>

using namespace Qt::Literals::StringLiterals;

namespace tovira {

namespace {

const QString kExamples = QStringLiteral("examples");
const QString kRuForms = QStringLiteral("ru_forms");

// Only U+0430 to U+044F and U+0451 count, so a text with only upper-case Cyrillic letters gives
// false; search() calls it on folded text.
bool hasCyrillic(const QString& text) {
    return std::any_of(text.begin(), text.end(), [](QChar c) {
        return (c.unicode() >= 0x430 && c.unicode() <= 0x44F) || c.unicode() == 0x451;
    });
}

} // namespace

OfflineDict& OfflineDict::instance() {
    // Never destroyed: its network manager must not outlive the application object's threads.
    static auto* dict = new OfflineDict({QString::fromUtf8(buildconfig::packsBaseUrl)});
    return *dict;
}

OfflineDict::OfflineDict(Options options, QObject* parent)
    : QObject(parent)
    , m_options(std::move(options)) {}

QString OfflineDict::fold(const QString& text) {
    return offline::fold(text);
}

const QList<offline::PackInfo>& OfflineDict::catalogue() {
    return offline::packCatalogue();
}

// Makes the folder on every call; for id "pt" the result is the packs folder plus "/pt.json.gz".
QString OfflineDict::packPath(const QString& id) {
    const QString dir = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) + u"/packs"_s;
    QDir().mkpath(dir);
    return dir + u'/' + id + u".json.gz"_s;
}

// Follows catalogue order, and leaves out any id in m_installed that the catalogue does not list.
QStringList OfflineDict::installed() const {
    QStringList ids;
    for (const offline::PackInfo& pack : catalogue())
        if (m_installed.contains(pack.id))
            ids << pack.id;
    return ids;
}

// Only checks whether each pack's file exists; no file is opened or read here.
QCoro::Task<> OfflineDict::scan() {
    if (m_scanned)
        co_return;
    m_scanned = true;
    for (const offline::PackInfo& pack : catalogue())
        if (QFile::exists(packPath(pack.id)))
            m_installed.insert(pack.id);
    m_revision.raise();
}

// The progress entry is set before anything else so views show the download at once. A failure is
// held until the progress entry is cleared, then thrown again, so cleanup runs on both paths.
QCoro::Task<> OfflineDict::install(QString id) {
    QPointer<OfflineDict> self(this);
    m_progress.insert(id, 0.0);
    m_revision.raise();
    std::exception_ptr failure;
    try {
        QString base = m_options.packsBaseUrl;
        // Trailing slashes are removed, so a base URL ending in "/" and one without it give the
        // same URL.
        while (base.endsWith(u'/'))
            base.chop(1);
        // Locals, not temporaries, cross the suspensions: GCC 12 frees temporaries of a co_await
        // expression too early.
        const QUrl url(base + u'/' + id + u".json.gz"_s);
        // Holds a QPointer, so progress that arrives after the object is gone is ignored.
        std::function<void(double)> onProgress = [self, id](double fraction) {
            if (!self)
                return;
            self->m_progress.insert(id, fraction);
            self->m_revision.raise();
        };
        QByteArray body;
        body = co_await offline::downloadPack(m_network, url, m_options.idleLimit, onProgress);
        // The gzip trailer's CRC and length, checked before anything is kept.
        QFuture<bool> check = QtConcurrent::run([body] {
            return offline::gunzip(std::string_view(body.constData(), std::size_t(body.size()))).has_value();
        });
        const bool intact = co_await check;
        if (!intact)
            throw offline::DownloadError(QStringLiteral("The download is damaged"));
        // QSaveFile replaces the target only on commit(), so a failed write leaves any earlier
        // file as it was.
        QSaveFile file(packPath(id));
        if (!file.open(QIODevice::WriteOnly) || file.write(body) != body.size() || !file.commit())
            throw offline::DownloadError(QStringLiteral("Cannot save the pack: %1").arg(file.errorString()));
        if (self) {
            m_installed.insert(id);
            // Dropping raises the slot's generation, so a load of the old file still running is
            // not kept.
            _dropContents(id);
        }
    } catch (...) {
        failure = std::current_exception();
    }
    if (self) {
        m_progress.remove(id);
        m_revision.raise();
    }
    if (failure)
        std::rethrow_exception(failure);
}

// Besides deleting the file, drops the pack's cached contents and raises their generation, so a
// load still running is not kept.
void OfflineDict::remove(const QString& id) {
    QFile::remove(packPath(id));
    m_installed.remove(id);
    _dropContents(id);
    m_revision.raise();
}

void OfflineDict::_dropContents(const QString& id) {
    // The form table stays for the whole run once read; only the search reads it, and only
    // while its pack is installed.
    m_words[id].drop();
    if (id == kExamples)
        m_examples.drop();
}

// The first caller starts Pack::load on a worker thread and stores the future; a caller arriving
// before it finishes awaits that same future. If drop() raised the generation meanwhile, the
// result still goes back to this caller but is not stored. A null result is stored as empty data,
// so the next use loads again.
template <typename Pack>
QCoro::Task<std::shared_ptr<const Pack>> OfflineDict::_loaded(Slot<Pack>* slot, QString id) {
    if (slot->data) {
        // A copy: QCoro's return_value would move out of the slot itself.
        std::shared_ptr<const Pack> kept = slot->data;
        co_return kept;
    }
    QPointer<OfflineDict> self(this);
    // Overlapping first uses share one load.
    if (!slot->loading)
        slot->loading = QtConcurrent::run(&Pack::load, packPath(id));
    const quint64 generation = slot->generation;
    QFuture<std::shared_ptr<const Pack>> loading = *slot->loading;
    std::shared_ptr<const Pack> data = co_await loading;
    if (self && slot->generation == generation) {
        slot->loading.reset();
        slot->data = data; // a failed read stays empty, and the next use reads again
    }
    co_return data;
}

// The query is folded; fewer than two characters give no hits. A Cyrillic query whose form is in
// the form table is replaced by its folded dictionary form; otherwise it is searched as typed.
// Hits keep the order that matches() returns.
QCoro::Task<QList<api::LexHit>> OfflineDict::search(QString query, QString course) {
    QPointer<OfflineDict> self(this);
    co_await scan();
    if (!self || !m_installed.contains(course))
        co_return {};
    // m_words[course] may insert a slot; a std::map node does not move when others are inserted,
    // so the pointer given to _loaded stays valid while it waits.
    const std::shared_ptr<const offline::WordPack> words = co_await _loaded(&m_words[course], course);
    QString q = fold(query);
    if (!self || !words || q.size() < 2)
        co_return {};
    // A Russian inflected form is searched as its dictionary form.
    if (hasCyrillic(q) && m_installed.contains(kRuForms)) {
        const std::shared_ptr<const offline::FormTable> forms = co_await _loaded(&m_forms, kRuForms);
        if (!self)
            co_return {};
        if (forms)
            if (const std::optional<QString> lemma = forms->lemma(q))
                q = fold(*lemma);
    }
    QList<api::LexHit> hits;
    for (const offline::WordPack::Match& match : words->matches(q, kMaxHits))
        hits.append(words->hit(match.row));
    co_return hits;
}

// The word is folded and must be at least two characters long; pair goes to lookup() unchanged.
QCoro::Task<QList<api::ExamplePair>> OfflineDict::examples(QString word, QString pair) {
    QPointer<OfflineDict> self(this);
    co_await scan();
    if (!self || !m_installed.contains(kExamples))
        co_return {};
    const std::shared_ptr<const offline::ExamplePack> pack = co_await _loaded(&m_examples, kExamples);
    const QString w = fold(word);
    if (!self || !pack || w.size() < 2)
        co_return {};
    co_return pack->lookup(w, pair);
}

} // namespace tovira
