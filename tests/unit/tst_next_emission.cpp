#include "data/counter.h"
#include "data/next_emission.h"

#include <QCoroTask>
#include <QTest>

using namespace tovira;

class TestNextEmission : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Emissions queued before the first is handled wake the waiter once; the coroutine has gone
    // on and awaits again by then, and only a later emission reaches it.
    void emissionsQueuedTogetherWakeOnce() {
        Counter counter;
        int woken = 0;
        bool finished = false;
        auto waiter = [](Counter* c, int* w, bool* f) -> QCoro::Task<> {
            co_await nextEmission(c, &Counter::changed);
            ++*w;
            co_await nextEmission(c, &Counter::changed);
            ++*w;
            *f = true;
        }(&counter, &woken, &finished);

        counter.raise();
        counter.raise();
        counter.raise();
        QCOMPARE(woken, 0); // never from inside the emission
        QCoreApplication::processEvents();
        QCOMPARE(woken, 1);
        QCoreApplication::processEvents();
        QCOMPARE(woken, 1);

        counter.raise();
        QTRY_VERIFY(finished);
        QCOMPARE(woken, 2);
    }
};

QTEST_GUILESS_MAIN(TestNextEmission)
#include "tst_next_emission.moc"
