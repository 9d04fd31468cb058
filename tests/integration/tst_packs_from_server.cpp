/*
 * Checks pack downloads against the reference server process, which builds and serves real packs,
 * instead of a scripted reply. The server starts once for the class over a temporary data
 * directory, while each test begins with empty app data. One test installs, searches and removes
 * "pt"; the other asks for a pack the server does not have.
 */
#include "data/offline_dict/offline_dict.h"
#include "data/offline_dict/pack_download.h"
#include "support/server_process.h"
#include "test_env.h"

#include <QCoroTask>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace tovira;
using namespace Qt::Literals::StringLiterals;

// The packs as the reference server builds and serves them: downloaded, kept, searched, removed.
class TestPacksFromServer : public QObject {
    Q_OBJECT
    QTemporaryDir m_data;
    ServerProcess m_server;

    static QCoro::Task<std::optional<QString>> install(OfflineDict& dict, QString id) {
        try {
            co_await dict.install(id);
        } catch (const offline::DownloadError& e) {
            co_return e.message();
        }
        co_return std::nullopt;
    }

private Q_SLOTS:
    void initTestCase() { QVERIFY(m_server.start(m_data.path())); }
    void init() { test::freshAppData(); }

    void installSearchAndRemove() {
        OfflineDict dict({m_server.baseUrl() + u"/packs-v1/"_s});
        double last = 0;
        QObject::connect(&dict.revision(), &Counter::changed, &dict,
                         [&] { last = dict.progress().value(u"pt"_s, last); });
        const int before = dict.revision().value();
        QCOMPARE(QCoro::waitFor(install(dict, u"pt"_s)), std::nullopt);
        QCOMPARE(last, 1.0);
        QVERIFY(dict.revision().value() > before);
        QVERIFY(dict.progress().isEmpty());
        QVERIFY(QFile::exists(OfflineDict::packPath(u"pt"_s)));

        const QList<api::LexHit> hits = QCoro::waitFor(dict.search(u"casa"_s));
        QVERIFY(!hits.isEmpty());
        QCOMPARE(hits.first().term, u"casa"_s);
        QVERIFY(!hits.first().trans.isEmpty());

        dict.remove(u"pt"_s);
        QVERIFY(!QFile::exists(OfflineDict::packPath(u"pt"_s)));
        QVERIFY(QCoro::waitFor(dict.search(u"casa"_s)).isEmpty());
    }

    void anUnknownPackIsNotFound() {
        OfflineDict dict({m_server.baseUrl() + u"/packs-v1/"_s});
        // The 404 for the unknown pack must leave no file, no progress entry and nothing
        // installed.
        QCOMPARE(QCoro::waitFor(install(dict, u"fr"_s)), std::optional<QString>(u"HTTP 404"_s));
        QVERIFY(!QFile::exists(OfflineDict::packPath(u"fr"_s)));
        QVERIFY(dict.progress().isEmpty());
        QVERIFY(!dict.isInstalled(u"fr"_s));
    }
};

QTEST_GUILESS_MAIN(TestPacksFromServer)
#include "tst_packs_from_server.moc"
