#pragma once

#include "data/api/records/lexicon.h"
#include "data/counter.h"
#include "example_pack.h"
#include "form_table.h"
#include "pack_catalogue.h"
#include "word_pack.h"

#include <QCoroTask>
#include <QFuture>
#include <QHash>
#include <QNetworkAccessManager>
#include <QObject>
#include <QStringList>
#include <chrono>
#include <map>
#include <memory>
#include <optional>

namespace tovira {

// The offline dictionary: the four downloadable packs, which are installed, their downloads, and
// the ranked word search and example look-up that answer without a connection. Packs are read
// off the interface thread on first use and kept in memory.
class OfflineDict : public QObject {
    Q_OBJECT
public:
    struct Options {
        QString packsBaseUrl;                        // ends with "packs-v1", with or without "/"
        std::chrono::milliseconds idleLimit{60'000}; // a download with no data this long fails
    };
    static constexpr int kMaxHits = 25;

    // The process-wide instance, on the build-time pack URL; created on first use.
    static OfflineDict& instance();

    explicit OfflineDict(Options options, QObject* parent = nullptr);

    // Notes which packs are installed; only the first call does anything.
    QCoro::Task<> scan();
    // Downloads a pack and stores it. Throws offline::DownloadError; no file is left on failure.
    QCoro::Task<> install(QString id);
    void remove(const QString& id);
    // At most 25 hits for the query in the word pack of the course, best first.
    QCoro::Task<QList<api::LexHit>> search(QString query, QString course = QStringLiteral("pt"));
    // At most 4 example sentences of the language pair ("pt-en", "pt-ru") holding the word.
    QCoro::Task<QList<api::ExamplePair>> examples(QString word, QString pair);

    [[nodiscard]] static QString fold(const QString& text);
    [[nodiscard]] static const QList<offline::PackInfo>& catalogue();

    // Raised on every change a view of the packs shows: a scan, each download step, a removal.
    [[nodiscard]] Counter& revision() { return m_revision; }
    // Download progress from 0 to 1 of each pack being downloaded.
    [[nodiscard]] const QHash<QString, double>& progress() const { return m_progress; }
    [[nodiscard]] bool isInstalled(const QString& id) const { return m_installed.contains(id); }
    [[nodiscard]] QStringList installed() const;
    // The pack's file in the application-support folder (the folder is created when missing).
    [[nodiscard]] static QString packPath(const QString& id);

private:
    // One pack's contents in memory, the load that is filling it, and a generation that a new
    // download or a removal raises so that a load begun before it is not kept.
    template <typename Pack> struct Slot {
        std::shared_ptr<const Pack> data;
        std::optional<QFuture<std::shared_ptr<const Pack>>> loading;
        quint64 generation = 0;
        void drop() {
            data.reset();
            loading.reset();
            ++generation;
        }
    };
    template <typename Pack> QCoro::Task<std::shared_ptr<const Pack>> _loaded(Slot<Pack>* slot, QString id);
    void _dropContents(const QString& id);

    Options m_options;
    QNetworkAccessManager m_network;
    Counter m_revision;
    QHash<QString, double> m_progress;
    QSet<QString> m_installed;
    bool m_scanned = false;
    std::map<QString, Slot<offline::WordPack>> m_words;
    Slot<offline::ExamplePack> m_examples;
    Slot<offline::FormTable> m_forms;
};

} // namespace tovira
