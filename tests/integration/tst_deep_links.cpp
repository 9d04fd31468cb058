/*
 * Tests the local-socket deep-link plug-in, in which two objects stand for two launches of the
 * program. The cases cover how a tovira link is picked out of command-line arguments, where the
 * default socket is placed, and how a second launch forwards its link to the one listening. The
 * listening launch answers with linkReceived and activationRequested. Each test gets its own
 * socket name, built in init from the process id and the test function, so tests never meet each
 * other's sockets. Further cases cover no listener, a listener that keeps its socket against a
 * later one, and a file left with nobody listening.
 */
#include "plugins/deep_links/local_socket_deep_links.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSignalSpy>
#include <QTest>

using tovira::host::LocalSocketDeepLinks;

// Two launches of the program, played by two plug-in objects on one local socket.
class TestDeepLinks : public QObject {
    Q_OBJECT
    QString m_name;

private Q_SLOTS:
    // QtTest calls init before every test function, so a name such as
    // "tovira-test-links-4242-noRunningInstance" changes with each test.
    void init() {
        m_name = QStringLiteral("tovira-test-links-%1-%2")
                     .arg(QCoreApplication::applicationPid())
                     .arg(QTest::currentTestFunction());
    }

    void linkFromArguments_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("link");
        // The first argument is the program's own name and is never taken as a link, as the third
        // row shows even when it looks like one.
        QTest::newRow("none") << QStringList{"tovira"} << QString();
        QTest::newRow("a link") << QStringList{"tovira", "tovira:?text=ol%C3%A1"} << "tovira:?text=ol%C3%A1";
        QTest::newRow("program name is not a link") << QStringList{"tovira:?text=x"} << QString();
        QTest::newRow("other schemes ignored")
            << QStringList{"tovira", "https://x.example/?text=a", "tovira://open?text=b"}
            << "tovira://open?text=b";
    }

    void linkFromArguments() {
        QFETCH(QStringList, arguments);
        QFETCH(QString, link);
        QCOMPARE(LocalSocketDeepLinks::linkFromArguments(arguments), link);
    }

    void theSocketLivesInTheUsersRuntimeFolder() {
        const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
        // The default name is only placed under XDG_RUNTIME_DIR, so without that variable there is
        // nothing to check.
        if (runtime.isEmpty())
            QSKIP("no runtime folder set");
        const QString name = LocalSocketDeepLinks::defaultInstanceName();
        QCOMPARE(QFileInfo(name).absolutePath(), QFileInfo(runtime).absoluteFilePath());
        LocalSocketDeepLinks first(name, {});
        QVERIFY(first.listen());
        QVERIFY(QFileInfo::exists(name));
        // An empty link still forwards and returns true, because a listener is there to take it.
        QVERIFY(LocalSocketDeepLinks::forwardToRunningInstance(name, QString()));
    }

    void noRunningInstance() {
        // Nobody listens on this fresh name, so forwarding reports false.
        QVERIFY(!LocalSocketDeepLinks::forwardToRunningInstance(m_name, "tovira:?text=a"));
    }

    void secondLaunchHandsItsLinkToTheFirst() {
        LocalSocketDeepLinks first(m_name, "tovira:?text=first");
        QVERIFY(first.listen());
        QCOMPARE(first.initialLink(), "tovira:?text=first");
        QSignalSpy links(&first, &LocalSocketDeepLinks::linkReceived);
        QSignalSpy raised(&first, &LocalSocketDeepLinks::activationRequested);

        QVERIFY(LocalSocketDeepLinks::forwardToRunningInstance(m_name, "tovira:?text=bom%20dia"));
        // Delivery goes through the event loop, so the count is polled rather than read at once.
        QTRY_COMPARE(links.count(), 1);
        QCOMPARE(links.first().first().toString(), "tovira:?text=bom%20dia");
        QCOMPARE(raised.count(), 1);

        // A launch without a link only brings the window forward.
        QVERIFY(LocalSocketDeepLinks::forwardToRunningInstance(m_name, QString()));
        QTRY_COMPARE(raised.count(), 2);
        // The empty forward raised the window again but added no link.
        QCOMPARE(links.count(), 1);
    }

    // Two launches at once: the later one to listen never takes the socket from the other.
    void aRunningInstanceKeepsItsSocket() {
        LocalSocketDeepLinks first(m_name, {});
        QVERIFY(first.listen());
        QSignalSpy raised(&first, &LocalSocketDeepLinks::activationRequested);
        LocalSocketDeepLinks second(m_name, {});
        // The refused listen still reaches the first instance and counts as one activation,
        // checked next.
        QVERIFY(!second.listen());
        QTRY_COMPARE(raised.count(), 1);
        QSignalSpy links(&first, &LocalSocketDeepLinks::linkReceived);
        QVERIFY(LocalSocketDeepLinks::forwardToRunningInstance(m_name, "tovira:?text=x"));
        QTRY_COMPARE(links.count(), 1);
    }

    void aSocketLeftByACrashIsTakenOver() {
        // What a crashed instance leaves behind: the socket's file with nobody listening.
        QFile stale(QDir::tempPath() + u'/' + m_name);
        QVERIFY(stale.open(QIODevice::WriteOnly));
        stale.close();
        LocalSocketDeepLinks next(m_name, {});
        // Listening succeeds despite the file already being at temp path plus name, and forwards
        // then reach the new instance.
        QVERIFY(next.listen());
        QSignalSpy links(&next, &LocalSocketDeepLinks::linkReceived);
        QVERIFY(LocalSocketDeepLinks::forwardToRunningInstance(m_name, "tovira:?text=x"));
        QTRY_COMPARE(links.count(), 1);
    }
};

QTEST_GUILESS_MAIN(TestDeepLinks)
#include "tst_deep_links.moc"
