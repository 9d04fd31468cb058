/*
 * Installs and removes an offline dictionary pack against a local scripted HTTP server whose
 * replies each test writes byte for byte. A coroutine wrapper turns a failed install into its
 * error text, so every outcome compares as one optional. One test follows a good download through
 * progress, the saved file, search and removal. A data-driven test feeds broken replies and checks
 * each message. The last test keeps an installed pack through a failed download.
 */
#include "data/offline_dict/offline_dict.h"
#include "data/offline_dict/pack_download.h"
#include "pack_files.h"
#include "scripted_server.h"
#include "test_env.h"

#include <QCoroTask>
#include <QFile>
#include <QTest>

using namespace tovira;
using namespace Qt::Literals::StringLiterals;
using tovira::test::ScriptedServer;

namespace {

// Both terms begin with "casa", so the search in installAndRemove expects two hits; sent unzipped,
// the same text makes the not-gzip reply.
const QByteArray kPackJson = R"([{"t":"casa","e":"house","r":1},{"t":"casamento","e":"wedding","r":9}])";

// The error text of an installation, or none when it succeeded.
QCoro::Task<std::optional<QString>> install(OfflineDict& dict, QString id) {
    // Only DownloadError is caught; any other exception still fails the waiting test.
    try {
        co_await dict.install(id);
    } catch (const offline::DownloadError& e) {
        co_return e.message();
    }
    co_return std::nullopt;
}

// Builds only the status line and headers. The stated Content-Length need not match the bytes that
// follow, which lets a row promise a whole pack and send half of it.
QByteArray head(int status, qsizetype length) {
    return "HTTP/1.1 " + QByteArray::number(status) +
           " X\r\nContent-Type: application/gzip\r\nContent-Length: " + QByteArray::number(length) +
           "\r\n\r\n";
}

} // namespace

class TestOfflineDictInstall : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init() { test::freshAppData(); }

    // The pack arrives in several chunks; progress climbs to 1, the file is kept and searchable,
    // and removing it takes it away again.
    void installAndRemove() {
        const QByteArray pack = bench::gzip(kPackJson);
        ScriptedServer server([&](const ScriptedServer::Request&) {
            return ScriptedServer::Reply{head(200, pack.size()) + pack};
        });
        OfflineDict dict({server.url() + u"/packs-v1/"_s});
        QList<double> fractions;
        // Progress is sampled on each revision change while "pt" has an entry. The entry is gone
        // once the install ends, so only mid-download fractions are kept.
        QObject::connect(&dict.revision(), &Counter::changed, &dict, [&] {
            if (dict.progress().contains(u"pt"_s))
                fractions << dict.progress().value(u"pt"_s);
        });
        const int before = dict.revision().value();
        QCOMPARE(QCoro::waitFor(install(dict, u"pt"_s)), std::nullopt);
        QCOMPARE(server.requests().value(0).target, QByteArray("/packs-v1/pt.json.gz"));
        QVERIFY(!fractions.isEmpty());
        QCOMPARE(fractions.last(), 1.0);
        // is_sorted lets equal neighbours pass, so only a drop in progress fails.
        QVERIFY(std::is_sorted(fractions.begin(), fractions.end()));
        QVERIFY(dict.revision().value() > before);
        QVERIFY(dict.progress().isEmpty());
        QVERIFY(dict.isInstalled(u"pt"_s));
        QCOMPARE(test::readFile(OfflineDict::packPath(u"pt"_s)), pack);
        QCOMPARE(QCoro::waitFor(dict.search(u"casa"_s)).size(), 2);

        const int beforeRemoval = dict.revision().value();
        dict.remove(u"pt"_s);
        QVERIFY(dict.revision().value() > beforeRemoval);
        QVERIFY(!dict.isInstalled(u"pt"_s));
        QVERIFY(!QFile::exists(OfflineDict::packPath(u"pt"_s)));
        QVERIFY(QCoro::waitFor(dict.search(u"casa"_s)).isEmpty());
    }

    // Every failed download leaves no file, no progress entry and the pack not installed.
    void failures_data() {
        QTest::addColumn<QByteArray>("reply");
        // In cut rows the server drops the connection after its reply; the others leave it open
        // and silent until the idle limit ends the download.
        QTest::addColumn<bool>("cut");
        QTest::addColumn<QString>("message");
        const QByteArray pack = bench::gzip(kPackJson);
        QTest::newRow("not found") << ScriptedServer::answer(404, R"({"error":"no such pack"})") << false
                                   << u"HTTP 404"_s;
        QTest::newRow("server error")
            << ScriptedServer::answer(500, "oops", "text/plain") << false << u"HTTP 500"_s;
        QTest::newRow("cut mid-body")
            << head(200, pack.size()) + pack.left(pack.size() / 2) << true << u"Connection lost"_s;
        QTest::newRow("stalled mid-body")
            << head(200, pack.size()) + pack.left(pack.size() / 2) << false << u"Timed out"_s;
        // Not even a status line arrives, so the wait for the answer times out.
        QTest::newRow("stalled before the answer") << QByteArray() << false << u"Timed out"_s;
        QTest::newRow("not gzip") << ScriptedServer::answer(200, kPackJson) << false
                                  << u"The download is damaged"_s;
        QByteArray badCrc = pack;
        // A gzip member ends with a four-byte CRC-32 and a four-byte length, so size - 6 is the
        // third CRC byte; XOR 0x55 alters it while the length field stays right.
        badCrc[badCrc.size() - 6] = char(badCrc[badCrc.size() - 6] ^ 0x55);
        QTest::newRow("damaged CRC") << ScriptedServer::answer(200, badCrc) << false
                                     << u"The download is damaged"_s;
        const qsizetype endless = qsizetype(65) << 20;
        QTest::newRow("far beyond any pack")
            << head(200, endless) + QByteArray(endless, 'x') << false << u"The download is too large"_s;
        // With no Content-Length, the close is what ends an HTTP/1.1 body, so the reply looks
        // complete. The three missing bytes of the gzip length field surface only when the pack is
        // checked, hence damaged rather than Connection lost.
        QByteArray unstated = "HTTP/1.1 200 OK\r\nConnection: close\r\n\r\n" + pack.left(pack.size() - 3);
        QTest::newRow("no length, cut") << unstated << true << u"The download is damaged"_s;
    }

    void failures() {
        QFETCH(QByteArray, reply);
        QFETCH(bool, cut);
        QFETCH(QString, message);
        ScriptedServer server([&](const ScriptedServer::Request&) {
            return ScriptedServer::Reply{reply, 0, cut};
        });
        // A short idle limit stands in for the minute a real download waits.
        OfflineDict dict({server.url() + u"/packs-v1"_s, std::chrono::milliseconds(300)});
        QCOMPARE(QCoro::waitFor(install(dict, u"en"_s)), std::optional(message));
        QVERIFY(!QFile::exists(OfflineDict::packPath(u"en"_s)));
        QVERIFY(dict.progress().isEmpty());
        QVERIFY(!dict.isInstalled(u"en"_s));
    }

    // A failed download over an installed pack keeps the old file.
    void failureKeepsTheInstalledPack() {
        const QByteArray old = bench::gzip(kPackJson);
        // The file is written straight to its path; scan() below is what makes the dictionary
        // count it as installed before the failing download.
        test::writeFile(OfflineDict::packPath(u"pt"_s), old);
        ScriptedServer server([](const ScriptedServer::Request&) {
            return ScriptedServer::Reply{ScriptedServer::answer(404, "")};
        });
        OfflineDict dict({server.url() + u"/packs-v1"_s});
        QCoro::waitFor(dict.scan());
        QCOMPARE(QCoro::waitFor(install(dict, u"pt"_s)), std::optional(u"HTTP 404"_s));
        QCOMPARE(test::readFile(OfflineDict::packPath(u"pt"_s)), old);
        QVERIFY(dict.isInstalled(u"pt"_s));
    }
};

QTEST_GUILESS_MAIN(TestOfflineDictInstall)
#include "tst_offline_dict_install.moc"
