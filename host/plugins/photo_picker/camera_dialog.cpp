/*
 * Puts a camera, an image capture and a preview widget into one capture session inside a dialog. A
 * coroutine opens that dialog, waits until it finishes and turns its state into a picture,
 * nothing, or a PhotoPickError. The dialog ends in one of three ways: a captured image accepts it,
 * Cancel rejects it with no error, and a camera or capture error rejects it with a message.
 */
#include "camera_dialog.h"

#include "data/later_ptr.h"
#include "data/next_emission.h"
#include "platform/photo_picker.h"

#include <QCamera>
#include <QDialogButtonBox>
#include <QImageCapture>
#include <QMediaCaptureSession>
#include <QMediaDevices>
#include <QPushButton>
#include <QVBoxLayout>
#include <QVideoWidget>

namespace tovira::host {

CameraDialog::CameraDialog(const QCameraDevice& device, QWidget* parent)
    : QDialog(parent)
    , m_camera(new QCamera(device, this))
    , m_capture(new QImageCapture(this)) {
    setWindowTitle(QStringLiteral("Take a picture"));
    auto* session = new QMediaCaptureSession(this);
    auto* preview = new QVideoWidget(this);
    preview->setMinimumSize(480, 360);
    session->setCamera(m_camera);
    session->setImageCapture(m_capture);
    session->setVideoOutput(preview);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Cancel, this);
    QPushButton* take = buttons->addButton(QStringLiteral("Take picture"), QDialogButtonBox::AcceptRole);
    take->setDefault(true);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(preview);
    layout->addWidget(buttons);

    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // capture() works asynchronously: the image arrives later through imageCaptured, and the click
    // alone does not close the dialog.
    connect(take, &QPushButton::clicked, m_capture, [this] { m_capture->capture(); });
    connect(m_capture, &QImageCapture::imageCaptured, this, [this](int, const QImage& image) {
        m_picture = image;
        accept();
    });
    const auto fail = [this](const QString& text) {
        // An empty error text is replaced, so error() is non-empty whenever a failure rejected the
        // dialog. takeCameraPicture tells a cancel from a failure by exactly this.
        m_error = text.isEmpty() ? QStringLiteral("the camera failed") : text;
        reject();
    };
    connect(m_capture, &QImageCapture::errorOccurred, this,
            [fail](int, QImageCapture::Error, const QString& text) { fail(text); });
    connect(m_camera, &QCamera::errorOccurred, this,
            [fail](QCamera::Error, const QString& text) { fail(text); });
    // The camera starts last, after every signal is connected, so an error raised right away still
    // reaches fail.
    m_camera->start();
}

QCoro::Task<std::optional<QImage>> takeCameraPicture() {
    // This check runs before any dialog or camera object is made.
    if (QMediaDevices::videoInputs().isEmpty())
        throw PhotoPickError(QStringLiteral("no camera found"));
    // Lives until its answer has been read, as the file dialog does.
    LaterPtr<CameraDialog> dialog(new CameraDialog(QMediaDevices::defaultVideoInput()));
    dialog->open();
    co_await nextEmission(dialog.get(), &QDialog::finished);
    // A rejected dialog with no error is a cancel. picture() is still empty in that case, so
    // nullopt is returned.
    if (!dialog->error().isEmpty())
        throw PhotoPickError(dialog->error());
    co_return dialog->picture();
}

} // namespace tovira::host
