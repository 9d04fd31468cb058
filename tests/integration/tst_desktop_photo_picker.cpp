/*
 * Tests the desktop photo picker by driving its real file dialog from the test. A pick coroutine
 * is started, the test waits until a QFileDialog shows among the top-level widgets, accepts or
 * rejects it, and then reads the result that the coroutine left in a shared Answer. A second test
 * checks that a camera pick on a machine with no /dev/video* device fails with "no camera found".
 */
#include "plugins/photo_picker/desktop_photo_picker.h"

#include <QApplication>
#include <QCoroTask>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QImage>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

using namespace tovira;

namespace {
// given turns true only once the pick has ended, whatever the outcome; file stays empty on cancel
// and error holds any exception text.
struct Answer {
    bool given = false;
    std::optional<QString> file;
    QString error;
};
} // namespace

class TestDesktopPhotoPicker : public QObject {
    Q_OBJECT

    static QFileDialog* shownFileDialog() {
        // Returns the first visible file dialog, or null until the picker has shown one, which is
        // why the caller polls.
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (auto* dialog = qobject_cast<QFileDialog*>(widget); dialog && dialog->isVisible())
                return dialog;
        return nullptr;
    }

private Q_SLOTS:
    // The chooser's answer reaches the caller once it closes: the chosen picture scaled to the
    // asked width, or none when cancelled.
    void pickFromTheLibrary_data() {
        QTest::addColumn<bool>("choose");
        QTest::newRow("chosen") << true;
        QTest::newRow("cancelled") << false;
    }
    void pickFromTheLibrary() {
        QFETCH(bool, choose);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("wide.png"));
        // A 2:1 picture, so scaling to a width of 800 must give 800x400.
        QImage wide(1600, 800, QImage::Format_RGB32);
        wide.fill(Qt::darkGreen);
        QVERIFY(wide.save(path));

        host::DesktopPhotoPicker picker;
        // Held by the pick as well, so that a failed check cannot leave it writing into the test.
        auto answer = std::make_shared<Answer>();
        // The picker and the answer are passed as coroutine parameters rather than captured, since
        // parameters are copied into the coroutine frame while the temporary lambda dies at once;
        // picking keeps the task.
        auto picking = [](PhotoPicker* p, std::shared_ptr<Answer> out) -> QCoro::Task<> {
            try {
                out->file = co_await p->pick(false, PhotoPicker::Options{800, 80});
            } catch (const std::exception& error) {
                out->error = QString::fromUtf8(error.what());
            }
            out->given = true;
        }(&picker, answer);

        QFileDialog* dialog = nullptr;
        QTRY_VERIFY((dialog = shownFileDialog()) != nullptr);
        if (choose) {
            dialog->selectFile(path);
            // done(Accepted) is invoked through the meta-object after selectFile has set the
            // chosen path.
            QVERIFY(QMetaObject::invokeMethod(dialog, "done", Q_ARG(int, QDialog::Accepted)));
        } else {
            dialog->reject();
        }
        QTRY_VERIFY(answer->given);
        QVERIFY2(answer->error.isEmpty(), qPrintable(answer->error));
        QCOMPARE(answer->file.has_value(), choose);
        if (choose) {
            QCOMPARE(QImage(*answer->file).size(), QSize(800, 400));
            // The returned file differs from the source in size, so it is a separate file and is
            // removed here.
            QFile::remove(*answer->file);
        }
    }

    // The camera comes from the media library, loaded for it; without a camera the pick says so.
    void pickWithoutACamera() {
        // QDir::System is needed because device nodes are not regular files.
        if (!QDir(QStringLiteral("/dev")).entryList({QStringLiteral("video*")}, QDir::System).isEmpty())
            QSKIP("this machine has a camera");
        host::DesktopPhotoPicker picker;
        auto answer = std::make_shared<Answer>();
        auto picking = [](PhotoPicker* p, std::shared_ptr<Answer> out) -> QCoro::Task<> {
            try {
                out->file = co_await p->pick(true, PhotoPicker::Options{});
            } catch (const PhotoPickError& error) {
                out->error = error.message();
            }
            out->given = true;
        }(&picker, answer);
        QTRY_VERIFY(answer->given);
        QCOMPARE(answer->error, QStringLiteral("no camera found"));
    }
};

// QTEST_MAIN builds a QApplication, which the file dialog's widgets need.
QTEST_MAIN(TestDesktopPhotoPicker)
#include "tst_desktop_photo_picker.moc"
