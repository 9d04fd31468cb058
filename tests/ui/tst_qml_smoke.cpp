#include "main/tovira_app.h"
#include "quick_harness.h"
#include "test_env.h"

#include <QDirIterator>
#include <QFile>
#include <QQmlComponent>
#include <QTest>

using namespace tovira;

// Every view of the module loads offscreen without a single warning.
class TestQmlSmoke : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() {
        test::freshAppData();
        prepareApplication();
    }

    void everyView_data() {
        QTest::addColumn<QString>("url");
        QDirIterator it(":/qt/qml/Tovira", {"*.qml"}, QDir::Files);
        while (it.hasNext()) {
            const QString path = it.next();
            // A singleton is not created on its own; the views that use it load it.
            QFile file(path);
            if (file.open(QIODevice::ReadOnly) && file.readAll().contains("pragma Singleton"))
                continue;
            QTest::newRow(qPrintable(QFileInfo(path).fileName())) << "qrc" + path;
        }
    }

    void everyView() {
        QFETCH(QString, url);
        test::WarningCollector warnings;
        QQmlApplicationEngine engine;
        prepareEngine(engine);
        // Views other than the root are created inside a window, as the app does.
        engine.loadData("import QtQuick.Controls\nApplicationWindow { width: 480; height: 860 }");
        QQuickWindow* window = test::rootWindow(engine);
        QVERIFY(window);
        QQmlComponent component(&engine, QUrl(url));
        QScopedPointer<QObject> object(component.create());
        QVERIFY2(object, qPrintable(component.errorString()));
        if (auto* item = qobject_cast<QQuickItem*>(object.data()))
            item->setParentItem(window->contentItem());
        else if (object->metaObject()->indexOfProperty("parent") >= 0)
            object->setProperty("parent", QVariant::fromValue(window->contentItem()));
        QTest::qWait(20);
        QVERIFY2(warnings.warnings().isEmpty(), qPrintable(warnings.warnings().join('\n')));
    }
};

QTEST_MAIN(TestQmlSmoke)
#include "tst_qml_smoke.moc"
